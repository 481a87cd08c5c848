// The error report: one line per failed check in "Fische28110_ERROR.txt" beside the input
// workbook. Removing the report of an earlier run, and appending one line per failure.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace validation {

inline constexpr const char* report_file_name = "Fische28110_ERROR.txt";

// Why the report cannot be kept.
enum class ReportFault {
    none,
    stale_report_kept,  // an earlier run's report cannot be removed
    line_not_written,   // a line did not reach the report; what it held is removed
};

struct ReportError {
    ReportFault fault = ReportFault::none;
    std::filesystem::path path{};  // the report

    explicit operator bool() const { return fault != ReportFault::none; }
    bool operator==(const ReportError&) const = default;
};

// The Dutch sentence shown for a report that cannot be kept; it names the report's path.
std::string to_dutch(const ReportError& error);

struct ErrorReport {
    std::filesystem::path path;  // the input folder / report_file_name
    std::size_t lines = 0;       // the lines appended so far, written or not
    // The first line that could not be written: the run must stop and show it.
    ReportError error{};
};

// Whether the checks found anything: every line appended is an error of the run, so this
// is what raises the run's Fout.
inline bool found_errors(const ErrorReport& report) { return report.lines > 0; }

// Deletes the report an earlier run left. A missing report is fine; one that cannot be
// deleted, or is marked read-only, gives false and `error`.
[[nodiscard]] bool remove_stale_report(const std::filesystem::path& path, ReportError& error);

// Appends `text` and a line end (CR LF on Windows) to the report, opening and closing the
// file around the line, and counts it. When the line cannot be written, `error` is latched,
// the incomplete report is removed, and later lines are counted but not attempted any more.
void append_error_line(ErrorReport& report, std::string_view text);

}  // namespace validation
