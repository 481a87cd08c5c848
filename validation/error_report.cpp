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

namespace {

// A report marked read-only is left alone, as Windows would leave it; elsewhere an unlink
// would ignore the mark.
bool read_only(const std::filesystem::file_status& status) {
    return std::filesystem::is_regular_file(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

}  // namespace

bool remove_stale_report(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    // A folder of that name is no report of ours: leave it and say so.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (!std::filesystem::is_directory(status) && !read_only(status)) {
        ec.clear();
        std::filesystem::remove(path, ec);  // false without error when there is none
        if (!ec) return true;
    }
    error = "Het foutenrapport van een vorige conversie kan niet verwijderd worden: " + path_text(path) +
            ". Sluit het bestand of maak het schrijfbaar, en start de conversie opnieuw.";
    return false;
}

void append_error_line(ErrorReport& report, std::string_view text) {
    if (report.Fout != nullptr) *report.Fout = true;
    ++report.lines;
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
        report.write_error = "Kan het foutenrapport niet schrijven: " + path_text(report.path) +
                             ". De controle is gestopt en er is niets aangemaakt. Is de schijf vol, "
                             "of is de map of het bestand niet schrijfbaar?";
        // A report cut off after some lines would pass for the whole list: it goes.
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(report.path, ec)))
            std::filesystem::remove(report.path, ec);
    }
}

}  // namespace validation
