#include "output/safe_file.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>

namespace output {
namespace {

std::FILE* open_exclusive(const std::filesystem::path& path) {
    // "x": fail when the name is taken, so two runs never share a temporary file. Text
    // mode, so that Windows turns each line feed into CR LF.
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wx");
#else
    return std::fopen(path.c_str(), "wx");
#endif
}

// A name part that differs between calls and between processes; uniqueness itself comes
// from the exclusive open, this only makes a clash unlikely.
std::string random_part(std::uint64_t attempt) {
    static std::uint64_t counter = 0;
    std::uint64_t x = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    x ^= (++counter + attempt) * 0x9E3779B97F4A7C15ull;
    x ^= reinterpret_cast<std::uintptr_t>(&counter) >> 4;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    static const char digits[] = "0123456789abcdef";
    std::string text(12, '0');
    for (char& c : text) {
        c = digits[x & 0xF];
        x >>= 4;
    }
    return text;
}

bool read_only(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    return std::filesystem::is_regular_file(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

}  // namespace

SafeFile::SafeFile(std::filesystem::path target) : target_(std::move(target)) {
    constexpr int attempts = 16;
    for (int i = 0; i < attempts && file_ == nullptr; ++i) {
        std::filesystem::path temp = target_.parent_path() / ".";
        temp += target_.filename();
        temp += "." + random_part(static_cast<std::uint64_t>(i)) + ".tmp";
        file_ = open_exclusive(temp);
        if (file_ != nullptr) temp_ = std::move(temp);
    }
}

SafeFile::~SafeFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_ && !temp_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
    }
}

void SafeFile::write(std::string_view text) {
    if (!ok() || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool SafeFile::commit() {
    if (committed_) return true;
    if (file_ == nullptr) return false;
    bool whole = !failed_ && std::fflush(file_) == 0;
    whole = (std::fclose(file_) == 0) && whole;
    file_ = nullptr;
    // A target marked read-only is not replaced: Windows refuses that anyway, and a POSIX
    // rename would ignore the mark.
    if (whole && read_only(target_)) whole = false;
    if (whole) {
        std::error_code error;
        std::filesystem::rename(temp_, target_, error);
        whole = !error;
    }
    if (!whole) {
        failed_ = true;
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace output
