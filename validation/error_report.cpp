#include "validation/error_report.h"

#include <cstdio>
#include <system_error>

#include "files/files.h"

namespace validation {

std::string to_dutch(const ReportError& error) {
    const std::string path = files::text(error.path);
    switch (error.fault) {
        case ReportFault::none: return {};
        case ReportFault::stale_report_kept:
            return "Het foutenrapport van een vorige conversie kan niet verwijderd worden: " + path +
                   ". Sluit het bestand of maak het schrijfbaar, en start de conversie opnieuw.";
        case ReportFault::line_not_written:
            return "Kan het foutenrapport niet schrijven: " + path +
                   ". De controle is gestopt en er is niets aangemaakt. Is de schijf vol, "
                   "of is de map of het bestand niet schrijfbaar?";
    }
    return {};
}

bool remove_stale_report(const std::filesystem::path& path, ReportError& error) {
    std::error_code ec;
    // A folder of that name is no report of ours: leave it and say so. A report marked
    // read-only is left alone, as Windows would leave it; elsewhere an unlink would ignore
    // the mark.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (!std::filesystem::is_directory(status) && !files::read_only(path) && files::remove(path)) return true;
    error = ReportError{.fault = ReportFault::stale_report_kept, .path = path};
    return false;
}

void append_error_line(ErrorReport& report, std::string_view text) {
    ++report.lines;
    if (report.error) return;
    // Text mode, so that on Windows every line feed reaches the file as CR LF.
    files::File file = files::open(report.path, "a");
    bool written = file != nullptr;
    if (file) {
        written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
        written = std::fputc('\n', file.get()) != EOF && written;
        written = std::fclose(file.release()) == 0 && written;  // the close flushes, and can fail too
    }
    if (!written) {
        report.error = ReportError{.fault = ReportFault::line_not_written, .path = report.path};
        // A report cut off after some lines would pass for the whole list: it goes.
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(report.path, ec)))
            files::remove(report.path);
    }
}

}  // namespace validation
