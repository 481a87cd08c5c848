#include "xlsx/append_package.h"

#include <random>
#include <system_error>

namespace xlsx::append {

FileHandle open_file(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return FileHandle(_wfopen(path.c_str(), wide_mode.c_str()));
#else
    return FileHandle(std::fopen(path.c_str(), mode));
#endif
}

std::filesystem::path unique_path(const std::filesystem::path& folder, std::string_view prefix,
                                  std::string_view suffix) {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char hex[] = "0123456789abcdef";
    for (;;) {
        std::uint64_t bits = generator();
        std::string name(prefix);
        for (int i = 0; i < 16; ++i, bits >>= 4) name.push_back(hex[bits & 0xF]);
        name.append(suffix);
        std::filesystem::path candidate = folder / name;
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
        if (ec) return candidate;  // the folder is unreadable: the caller's open will say so
    }
}

std::string damaged_template(std::string_view what) {
    return "Het printsjabloon is beschadigd: " + std::string(what) + ".";
}

}  // namespace xlsx::append
