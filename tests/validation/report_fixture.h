// A fresh folder per test with an error report in it, and the report's lines read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/line_end.h"
#include "tests/support/temp_folder.h"
#include "validation/error_report.h"

namespace validation {
// Report errors in failure messages as the clerk would read them.
inline void PrintTo(const ReportError& error, std::ostream* out) { *out << (error ? to_dutch(error) : "(no error)"); }
}  // namespace validation

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        report.path = folder / validation::report_file_name;
    }
    // The report's bytes as written.
    std::string contents() const {
        std::ifstream file(report.path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The report's lines without their line ends; none when there is no report.
    std::vector<std::string> lines() const {
        return fixture::text_lines(contents());
    }

    const fixture::TempFolder temp{"validation"};
    const std::filesystem::path& folder = temp.path();
    validation::ErrorReport report;
};
