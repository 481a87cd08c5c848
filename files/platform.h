// What differs between Windows and POSIX beyond opening files: the console, the local
// time, the root of the current drive, a fast folder for scratch files, and on Windows the
// wide text its API takes. Every other folder uses these and tests no platform itself.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace files {

// Standard output and error as UTF-8 text. A Windows console shows UTF-8 bytes in its own
// code page (437 or 850 on a Dutch-language desktop), so there each flush goes out as
// UTF-16 through WriteConsoleW; output redirected to a file or a pipe stays UTF-8, as on
// POSIX, where these are std::cout and std::cerr.
class Console {
public:
    Console();
    ~Console();  // flushes both
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    std::ostream& out();
    std::ostream& err();  // flushed after every write

private:
    struct Streams;
    std::unique_ptr<Streams> streams_;
};

// The calendar time of `moment` in the local time zone.
std::tm local_time(std::time_t moment);

// Where the file dialog opens: the root of the current folder's drive on Windows ("C:\"
// for "C:\..."; a network folder has no drive and takes the Windows folder's), "/" on POSIX.
std::filesystem::path current_drive_root();

// A folder for many short-lived files: /dev/shm, in memory, where there is one, else the
// system's temporary folder.
std::filesystem::path fast_scratch_base();

#ifdef _WIN32
// UTF-8 text as Windows' wide-character functions take it, and back. A broken byte or a
// lone surrogate becomes U+FFFD.
std::wstring wide_text(std::string_view utf8);
std::string utf8_text(std::wstring_view wide);
#endif

}  // namespace files
