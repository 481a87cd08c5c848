#include "files/files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <system_error>

#include "files/native.h"
#include "files/platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace fs = std::filesystem;

namespace detail {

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

namespace {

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

}  // namespace

fs::path candidate(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
    std::string name(prefix);
    name += random_hex();
    name += suffix;
    return folder / from_text(name);
}

}  // namespace detail

using detail::candidate;
using detail::native;

namespace {

enum class Made { file, name_taken, failed };

// Makes a file that must not exist yet and holds it against a sweep by another run (see
// sweep): on Windows the handle does not share deletion, so no one else can remove or
// rename the file while it is open; on POSIX an exclusive flock, which a sweep must get
// before it removes a file. A sweep can come between the file's making and its lock; the
// name is then checked to be still ours, and when it is gone another is made.
Made open_exclusive(const fs::path& path, Mode mode, File& out) {
#ifdef _WIN32
    HANDLE handle = CreateFileW(native(path).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Made::name_taken : Made::failed;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), mode == Mode::text ? _O_TEXT : 0);
    if (fd < 0) {
        CloseHandle(handle);
        DeleteFileW(native(path).c_str());
        return Made::failed;
    }
    out.reset(_wfdopen(fd, mode == Mode::text ? L"w" : L"wb"));
    if (!out) {
        _close(fd);
        DeleteFileW(native(path).c_str());
        return Made::failed;
    }
    return Made::file;
#else
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? Made::name_taken : Made::failed;
    // Refused: a sweep holds it and removes it. (A file system without locks refuses with
    // another error; it refuses the sweep too, which then leaves every file alone.)
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return Made::name_taken;
    }
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        ::close(fd);
        return Made::name_taken;
    }
    out.reset(::fdopen(fd, mode == Mode::text ? "w" : "wb"));
    if (!out) {
        ::close(fd);
        ::unlink(path.c_str());
        return Made::failed;
    }
    return Made::file;
#endif
}

#ifndef _WIN32
// Brings a rename in `folder` to the disk: until the folder itself is flushed, a power cut
// may leave the old name, or the new name without the file's data on some file systems.
void flush_folder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
#endif

// Puts the temporary file, on the disk already, in the place of `target` in one step while
// it is still held, and brings the rename to the disk too. Windows renames through the open
// handle, which no one shares for deletion, and then flushes it once more: what MoveFileExW
// does with MOVEFILE_WRITE_THROUGH, without letting go of the file before its new name.
bool rename_held(std::FILE* file, const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return false;
    std::error_code ec;
    const fs::path full = fs::absolute(to, ec);
    if (ec) return false;
    const std::wstring name = native(full).native();
    const std::size_t name_bytes = name.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFO, FileName) + name_bytes + sizeof(wchar_t), 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(buffer.data() + offsetof(FILE_RENAME_INFO, FileName), name.data(), name_bytes);
    if (!SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) return false;
    FlushFileBuffers(handle);
    (void)from;
    return true;
#else
    (void)file;
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    flush_folder(to.parent_path());
    return true;
#endif
}

}  // namespace

File open(const fs::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    if (wide_mode == L"r" || wide_mode == L"rb") {
        // Shares deletion too, as the C library does not: a temporary output, which its
        // writer holds with the right to rename it, is read back this way (the debug log).
        HANDLE handle = CreateFileW(native(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return nullptr;
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | (wide_mode == L"r" ? _O_TEXT : 0));
        if (fd < 0) {
            CloseHandle(handle);
            return nullptr;
        }
        File file(_wfdopen(fd, wide_mode.c_str()));
        if (!file) _close(fd);
        return file;
    }
    return File(_wfopen(native(path).c_str(), wide_mode.c_str()));
#else
    return File(std::fopen(path.c_str(), mode));
#endif
}

NewFile create_new(const fs::path& folder, std::string_view prefix, std::string_view suffix, Mode mode) {
    constexpr int attempts = 64;
    for (int i = 0; i < attempts; ++i) {
        fs::path path = candidate(folder, prefix, suffix);
        File file;
        const Made made = open_exclusive(path, mode, file);
        if (made == Made::file) return NewFile{std::move(path), std::move(file)};
        if (made == Made::failed) break;  // a missing or closed folder: another name will not help
    }
    return {};
}

bool flush_to_disk(NewFile& temp) {
    if (!temp.file || std::fflush(temp.file.get()) != 0) return false;
#ifdef _WIN32
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(temp.file.get())));
    temp.on_disk = handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
#else
    temp.on_disk = ::fsync(::fileno(temp.file.get())) == 0;
#endif
    return temp.on_disk;
}

bool commit(NewFile& temp, const fs::path& target) {
    if (!temp.file) return false;
    bool whole = (temp.on_disk || flush_to_disk(temp)) && !read_only(target);
    if (whole) whole = rename_held(temp.file.get(), temp.path, target);
    // Closed only now: the file stays held until it has its new name.
    whole = std::fclose(temp.file.release()) == 0 && whole;
    if (!whole) files::remove(temp.path);
    return whole;
}

bool seek(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

void discard(NewFile& temp) {
    if (temp.path.empty()) return;
    temp.file.reset();  // Windows removes no file that is open
    files::remove(temp.path);
    temp.path.clear();
}

void sweep(const fs::path& folder, bool (*ours)(std::string_view name)) {
    std::error_code ec;
    for (fs::directory_iterator it(native(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        if (!ours(text(path.filename()))) continue;
#ifdef _WIN32
        // Fails on a file a run still holds: none shares its deletion.
        DeleteFileW(path.c_str());
#else
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::stat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
#endif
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
