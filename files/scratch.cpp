/*
 * Makes scratch files and reads them back through the system's own calls, with one half for
 * Windows and one for POSIX. In both, create opens a system handle under a candidate name and
 * wraps it in a C stream, which the Scratch object then owns. Writing goes through that stream,
 * while read_at goes round its buffer to the handle beneath, so bytes not yet flushed are missed.
 */
#include "files/scratch.h"

#include <algorithm>
#include <cerrno>

#include "files/native.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace files {

namespace fs = std::filesystem;
using detail::candidate;
using detail::native;

#ifdef _WIN32

std::optional<Scratch> Scratch::create(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
    constexpr int attempts = 64;
    for (int i = 0; i < attempts; ++i) {
        fs::path path = candidate(folder, prefix, suffix);
        // Share mode 0 keeps others from opening the file meanwhile, and CREATE_NEW fails on a
        // name already taken instead of opening that file.
        HANDLE handle = CreateFileW(native(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // Only a taken name is worth another candidate; a missing folder or refused access
            // would fail 64 times over.
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return std::nullopt;
        }
        // Ownership moves up one step at a time: the descriptor takes the handle, then the stream
        // takes the descriptor. Each failure therefore closes just the latest owner, and _close
        // closes the handle too.
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
        if (fd < 0) {
            CloseHandle(handle);
            return std::nullopt;
        }
        File file(_wfdopen(fd, L"w+b"));
        if (!file) {
            _close(fd);
            return std::nullopt;
        }
        fs::path file_name = path.filename();
        return Scratch(std::move(path), std::move(file_name), std::move(file));
    }
    return std::nullopt;
}

std::optional<std::size_t> Scratch::read_at(std::uint64_t offset, char* out, std::size_t size) const {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file_.get())));
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at{};
        const std::uint64_t from = offset + done;
        // The 64-bit position goes in as two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
        at.Offset = static_cast<DWORD>(from & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        // ReadFile counts in 32 bits, so a large read goes in pieces of at most 1 GiB: 2.5 GiB
        // takes at least three calls.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle, out + done, wanted, &got, &at)) {
            // A read that starts at the end fails with this error when it carries a position, so
            // it counts as the end and not as a failure.
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return std::nullopt;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

#else

namespace {

// A file with no name in `folder`, and in `path` the name it would have had. Where the file
// system makes none (O_TMPFILE is missing on some network file systems), a named file
// removed at once.
int open_nameless(const fs::path& folder, std::string_view prefix, std::string_view suffix, fs::path& path) {
    path = candidate(folder, prefix, suffix);
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These three errors mean that O_TMPFILE is not supported here; any other failure would hit a
    // named file as well and goes straight back.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    constexpr int attempts = 64;
    for (int i = 0; i < attempts; ++i) {
        if (i > 0) path = candidate(folder, prefix, suffix);
        const int named = ::open(path.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (named >= 0) {
            ::unlink(path.c_str());
            return named;
        }
        if (errno != EEXIST) break;
    }
    return -1;
}

}  // namespace

std::optional<Scratch> Scratch::create(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
    fs::path path;
    const int fd = open_nameless(folder, prefix, suffix, path);
    if (fd < 0) return std::nullopt;
    File file(::fdopen(fd, "w+b"));
    if (!file) {
        ::close(fd);
        return std::nullopt;
    }
    return Scratch(folder, path.filename(), std::move(file));
}

std::optional<std::size_t> Scratch::read_at(std::uint64_t offset, char* out, std::size_t size) const {
    const int fd = ::fileno(file_.get());
    std::size_t done = 0;
    while (done < size) {
        // pread leaves the descriptor's own position alone, which lets several threads share it.
        const ssize_t got = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

#endif

}  // namespace files
