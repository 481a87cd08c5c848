// fiche28110-convert INPUT: converts one workbook without a window.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless.h"
#include "files/files.h"

#ifdef _WIN32
#include <windows.h>

#include <streambuf>
#endif

namespace {

int convert(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    return app::convert_command(args, app::headless_seams(err), out, err);
}

}  // namespace

#ifdef _WIN32
namespace {

// Text for a Windows console, which shows UTF-8 bytes in its own code page (437 or 850 on a
// Dutch-language desktop): each flush goes out as UTF-16 through WriteConsoleW, which shows
// every character. Output redirected to a file or pipe is no console and stays UTF-8.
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
        if (pending_.find('\n') != std::string::npos) sync();
        return count;
    }
    // The streams are flushed after whole texts, so no character is split here.
    int sync() override {
        if (pending_.empty()) return 0;
        const std::wstring wide = files::from_text(pending_).native();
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
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

// Windows hands narrow arguments over in the ANSI code page: take the wide ones and carry
// them as UTF-8, like every path inside the program.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(files::text(std::filesystem::path(argv[i])));

    const HANDLE out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err_handle = GetStdHandle(STD_ERROR_HANDLE);
    ConsoleBuffer out_console(out_handle), err_console(err_handle);
    std::ostream out_stream(&out_console), err_stream(&err_console);
    err_stream.setf(std::ios::unitbuf);
    std::ostream& out = is_console(out_handle) ? out_stream : std::cout;
    std::ostream& err = is_console(err_handle) ? err_stream : std::cerr;
    const int status = convert(arguments, out, err);
    out.flush();
    err.flush();
    return status;
}
#else
int main(int argc, char** argv) {
    return convert(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
#endif
