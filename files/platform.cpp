/*
 * Gives the program its output streams, text conversion, local time and base folders, with one
 * implementation for Windows and one for POSIX. On Windows, text for a real console gathers as
 * UTF-8 in a buffer, is converted to UTF-16 and written with the wide console call; redirected
 * output goes through the standard streams unchanged. Elsewhere the standard streams serve
 * directly. Console picks its streams once, when it is built, and flushes both when it is
 * destroyed.
 */
#include "files/platform.h"

#include <iostream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <streambuf>
#include <vector>
#endif

namespace files {

namespace fs = std::filesystem;

#ifdef _WIN32
namespace {

// Collects text and hands it to the console as UTF-16 at each line end and each flush.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}
    ~ConsoleBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) pending_.push_back(traits_type::to_char_type(c));
        if (c == '\n') sync();
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        // One line end sends everything pending, also what follows it: "a\nb" goes out as three
        // characters, without waiting for a second line end.
        if (pending_.find('\n') != std::string::npos) sync();
        return count;
    }
    // The streams are flushed after whole texts, so no character is split here.
    int sync() override {
        if (pending_.empty()) return 0;
        const std::wstring wide = wide_text(pending_);
        // Emptied before the write, so text the console refuses is dropped and not repeated at the
        // next flush.
        pending_.clear();
        DWORD written = 0;
        return WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) ? 0 : -1;
    }

private:
    HANDLE console_;
    std::string pending_;
};

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode fails on a file or a pipe, which is how redirected output is told apart.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

// The order of the members matters: each is initialised from those above it, and destruction runs
// in reverse, so a stream goes before the buffer it writes to.
struct Console::Streams {
    HANDLE out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err_handle = GetStdHandle(STD_ERROR_HANDLE);
    ConsoleBuffer out_console{out_handle};
    ConsoleBuffer err_console{err_handle};
    std::ostream out_stream{&out_console};
    std::ostream err_stream{&err_console};
    std::ostream& out = is_console(out_handle) ? out_stream : std::cout;
    std::ostream& err = is_console(err_handle) ? err_stream : std::cerr;

    // Errors appear after each insertion, without waiting for a line end, as std::cerr does by
    // default.
    Streams() { err_stream.setf(std::ios::unitbuf); }
};

std::wstring wide_text(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The first call only measures. The length is passed explicitly, so no final null is counted,
    // and a failed measurement gives an empty text.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string utf8_text(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr,
                            nullptr);
    return out;
}

std::tm local_time(std::time_t moment) {
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}

fs::path current_drive_root() {
    std::vector<wchar_t> here(MAX_PATH + 1, L'\0');
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(here.size()), here.data());
    // A buffer that is too small makes the call return the size needed, hence the upper bound.
    // "D:\work" gives "D:\"; a network folder has no colon in second place and falls through to
    // the drive of the Windows folder.
    if (length >= 2 && length < here.size() && here[1] == L':') return std::wstring(here.data(), 2) + L"\\";
    std::vector<wchar_t> windows(MAX_PATH + 1, L'\0');
    if (GetWindowsDirectoryW(windows.data(), static_cast<UINT>(windows.size())) >= 2 && windows[1] == L':')
        return std::wstring(windows.data(), 2) + L"\\";
    return L"C:\\";
}

// Wine maps /dev/shm to a path without a drive letter, and Windows has no such folder.
fs::path fast_scratch_base() { return fs::temp_directory_path(); }

#else

struct Console::Streams {
    std::ostream& out = std::cout;
    std::ostream& err = std::cerr;
};

std::tm local_time(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

fs::path current_drive_root() { return "/"; }

fs::path fast_scratch_base() {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    return fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
}

#endif

Console::Console() : streams_(std::make_unique<Streams>()) {}

Console::~Console() {
    streams_->out.flush();
    streams_->err.flush();
}

std::ostream& Console::out() { return streams_->out; }
std::ostream& Console::err() { return streams_->err; }

}  // namespace files
