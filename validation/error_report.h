// The error report: one line per failed check in "Fische28110_ERROR.txt" beside the input
// workbook. Removing the report of an earlier run, and appending one line per failure.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace validation {

inline constexpr const char* report_file_name = "Fische28110_ERROR.txt";

struct ErrorReport {
    std::filesystem::path path;  // the input folder / report_file_name
    bool* Fout = nullptr;        // the run error flag, raised by every appended line
    std::size_t lines = 0;       // the lines appended so far, to tell whether a check added one
    // The report could not be written: the run must stop and show `write_error`.
    bool write_failed = false;
    std::string write_error;
};

// Deletes the report an earlier run left. A missing report is fine; one that cannot be
// deleted, or is marked read-only, gives false and a Dutch `error` naming its path.
[[nodiscard]] bool remove_stale_report(const std::filesystem::path& path, std::string& error);

// Appends `text` and a line end (CR LF on Windows) to the report, opening and closing the
// file around the line, and raises Fout. When the line cannot be written, write_failed is
// latched with its message, the incomplete report is removed, and later lines are not
// attempted any more.
void append_error_line(ErrorReport& report, std::string_view text);

}  // namespace validation
