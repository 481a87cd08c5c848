#include "validation/error_report.h"

#include <cstdio>
#include <system_error>

namespace validation {

std::string path_text(const std::filesystem::path& path) {
    // On Windows the conversion from UTF-16 can fail on a broken name; a message is
    // still better than none.
    try {
        const std::u8string utf8 = path.u8string();
        return std::string(utf8.begin(), utf8.end());
    } catch (...) {
        return report_file_name;
    }
}

bool remove_stale_report(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // A folder of that name is no report of ours: leave it and say so.
    const bool is_folder = std::filesystem::is_directory(std::filesystem::symlink_status(path, ec));
    if (!is_folder) {
        ec.clear();
        std::filesystem::remove(path, ec);  // false without error when there is none
        if (!ec) return true;
    }
    error = "Het foutenrapport van een vorige conversie kan niet verwijderd worden: " + path_text(path);
    return false;
}

void append_error_line(ErrorReport& report, std::string_view text) {
    if (report.Fout != nullptr) *report.Fout = true;
    if (report.write_failed) return;
    // Text mode, so that on Windows every line feed reaches the file as CR LF.
#ifdef _WIN32
    std::FILE* file = _wfopen(report.path.c_str(), L"a");
#else
    std::FILE* file = std::fopen(report.path.c_str(), "a");
#endif
    bool written = file != nullptr;
    if (file != nullptr) {
        written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        written = std::fputc('\n', file) != EOF && written;
        written = std::fclose(file) == 0 && written;  // the close flushes, and can fail too
    }
    if (!written) {
        report.write_failed = true;
        report.write_error = "Kan het foutenrapport niet schrijven: " + path_text(report.path);
    }
}

}  // namespace validation
