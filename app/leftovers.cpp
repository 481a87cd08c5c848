#include "app/leftovers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "files/files.h"
#include "output/writer.h"

namespace app {
namespace {

constexpr std::string_view tmp = ".tmp";
constexpr std::size_t hex_digits = 16;

// `name` without its closing "<16 lower-case hex digits>.tmp"; nothing when it has none.
std::optional<std::string_view> before_hex_tmp(std::string_view name) {
    if (name.size() < hex_digits + tmp.size() || !name.ends_with(tmp)) return std::nullopt;
    const std::string_view hex = name.substr(name.size() - tmp.size() - hex_digits, hex_digits);
    if (!std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    return name.substr(0, name.size() - tmp.size() - hex_digits);
}

// "<a scratch kind's prefix><hex>.tmp".
bool scratch_name(std::string_view name) {
    const auto head = before_hex_tmp(name);
    return head && std::ranges::any_of(scratch::kinds, [&](const ScratchKind& kind) { return *head == kind.prefix; });
}

bool declaration_name(std::string_view name) {
    // ".<declaration's name>.<hex>.tmp", the declaration's name ending in a writer's suffix,
    // whatever the year: a killed run may have been of another year.
    const auto head = before_hex_tmp(name);
    if (!head || !head->starts_with('.')) return false;
    for (const output::Writer* writer : output::writers()) {
        const std::string ending = std::string(writer->suffix) + ".";
        if (head->ends_with(ending) && head->size() > ending.size()) return true;
    }
    return false;
}

}  // namespace

bool temporary_name(std::string_view name) {
    // The zip library once wrote the print workbook through "<our name>.XXXXXX" beside ours.
    constexpr std::size_t library_suffix = 7;
    if (name.size() > library_suffix && name[name.size() - library_suffix] == '.' &&
        scratch_name(name.substr(0, name.size() - library_suffix)))
        return true;
    return scratch_name(name) || declaration_name(name);
}

void sweep_leftovers(const std::filesystem::path& folder) {
    files::sweep(folder, temporary_name);
}

}  // namespace app
