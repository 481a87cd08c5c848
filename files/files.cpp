#include "files/files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <system_error>

#include "files/platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace files {

namespace fs = std::filesystem;

namespace {

// The path as the system's file functions take it: on Windows a path of 260 characters or
// more (MAX_PATH counts the final null) only works in its long form, absolute with
// backslashes.
fs::path native(const fs::path& path) {
#ifdef _WIN32
    constexpr std::size_t max_path = 260;
    const std::wstring& given = path.native();
    if (given.starts_with(L"\\\\?\\")) return path;
    std::error_code ec;
    const fs::path full = path.is_absolute() ? path : fs::absolute(path, ec);
    if (ec || full.native().size() < max_path) return path;
    const std::wstring wide = full.lexically_normal().make_preferred().native();
    if (wide.starts_with(L"\\\\")) return fs::path(L"\\\\?\\UNC\\" + wide.substr(2));
    return fs::path(L"\\\\?\\" + wide);
#else
    return path;
#endif
}

std::string random_hex() {
    thread_local std::mt19937_64 generator{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    static constexpr char hex[] = "0123456789abcdef";
    std::uint64_t bits = generator();
    std::string text(16, '0');
    for (char& c : text) {
        c = hex[bits & 0xF];
        bits >>= 4;
    }
    return text;
}

fs::path candidate(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
    std::string name(prefix);
    name += random_hex();
    name += suffix;
    return folder / from_text(name);
}

// Opens a file that must not exist yet. errno is EEXIST when the name was taken.
std::FILE* open_exclusive(const fs::path& path, Mode mode) {
#ifdef _WIN32
    const int flags = _O_CREAT | _O_EXCL | _O_WRONLY | _O_NOINHERIT | (mode == Mode::text ? _O_TEXT : _O_BINARY);
    const int fd = _wopen(native(path).c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _wfdopen(fd, mode == Mode::text ? L"w" : L"wb");
    if (file == nullptr) _close(fd);
#else
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, mode == Mode::text ? "w" : "wb");
    if (file == nullptr) ::close(fd);
#endif
    return file;
}

}  // namespace

File open(const fs::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return File(_wfopen(native(path).c_str(), wide_mode.c_str()));
#else
    return File(std::fopen(path.c_str(), mode));
#endif
}

NewFile create_new(const fs::path& folder, std::string_view prefix, std::string_view suffix, Mode mode) {
    constexpr int attempts = 64;
    for (int i = 0; i < attempts; ++i) {
        fs::path path = candidate(folder, prefix, suffix);
        errno = 0;
        if (std::FILE* file = open_exclusive(path, mode)) return NewFile{std::move(path), File(file)};
        if (errno != EEXIST) break;  // a missing or closed folder: another name will not help
    }
    return {};
}

fs::path unused_name(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
    for (;;) {
        fs::path path = candidate(folder, prefix, suffix);
        std::error_code ec;
        if (!fs::exists(native(path), ec) || ec) return path;  // an unreadable folder: the writer will say so
    }
}

bool read_only(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(native(path), ec);
    return fs::is_regular_file(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool replace(const fs::path& from, const fs::path& to) {
    if (read_only(to)) return false;
    std::error_code ec;
    fs::rename(native(from), native(to), ec);
    return !ec;
}

bool remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(native(path), ec);
    return !ec;
}

std::string text(const fs::path& path) {
#ifdef _WIN32
    return utf8_text(path.native());
#else
    return path.native();
#endif
}

std::string generic_text(const fs::path& path) { return text(generic_path(path)); }

fs::path from_text(std::string_view utf8) {
#ifdef _WIN32
    return fs::path(wide_text(utf8));
#else
    return fs::path(std::string(utf8));
#endif
}

// Not the library's generic form: that builds the path anew from its parts and so drops
// the second slash of a network path (\\server\share) and any doubled separator.
fs::path generic_path(const fs::path& path) {
#ifdef _WIN32
    std::wstring wide = path.native();
    std::replace(wide.begin(), wide.end(), L'\\', L'/');
    return fs::path(std::move(wide));
#else
    return path;
#endif
}

std::string library_path(const fs::path& path) { return text(native(path)); }

}  // namespace files
