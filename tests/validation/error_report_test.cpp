// The error report: removing an earlier run's report, appending lines, and a report that
// cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "report_fixture.h"
#include "tests/support/line_end.h"
#include "validation/error_report.h"

namespace {

using validation::append_error_line;
using validation::remove_stale_report;
using validation::ReportError;
using validation::ReportFault;

TEST_F(ReportTest, StaleReportIsRemovedOrRefusedWithItsPath) {
    enum class Before { report, nothing, folder };
    struct Case {
        const char* label;
        Before before;
        bool removed;
    };
    const Case cases[] = {
        {"an earlier run's report", Before::report, true},
        {"no report", Before::nothing, true},
        // A folder in the report's place, with something in it, cannot be taken for a report.
        {"a folder in its place", Before::folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(report.path);
        if (c.before == Before::report) std::ofstream(report.path) << "oude fout\n";
        if (c.before == Before::folder) std::filesystem::create_directories(report.path / "inhoud");
        ReportError error;
        EXPECT_EQ(remove_stale_report(report.path, error), c.removed);
        if (c.removed) {
            EXPECT_FALSE(std::filesystem::exists(report.path));
            EXPECT_EQ(error, ReportError{});
        } else {
            EXPECT_EQ(error, (ReportError{.fault = ReportFault::stale_report_kept, .path = report.path}));
            EXPECT_TRUE(std::filesystem::exists(report.path / "inhoud"));
        }
    }
}

TEST_F(ReportTest, LinesAreAppendedInOrderAndCountAsErrors) {
    EXPECT_FALSE(validation::found_errors(report));
    append_error_line(report, "Blad Algemeen: eerste");
    EXPECT_TRUE(validation::found_errors(report));
    append_error_line(report, "Blad Fische28110: tweede");
    EXPECT_EQ(contents(), fixture::platform_lines("Blad Algemeen: eerste\nBlad Fische28110: tweede\n"));
    EXPECT_EQ(report.lines, 2u);
    EXPECT_EQ(report.error, ReportError{});
}

TEST_F(ReportTest, LinesFollowAReportLeftBeforehand) {
    std::ofstream(report.path) << "al aanwezig\n";
    append_error_line(report, "nieuw");
    EXPECT_EQ(lines(), (std::vector<std::string>{"al aanwezig", "nieuw"}));
}

TEST_F(ReportTest, UnwritableReportLatchesItsErrorWithItsPath) {
    struct Case {
        const char* label;
        std::filesystem::path path;
        bool folder_in_its_place;
    };
    const Case cases[] = {
        {"a folder in the report's place", folder / validation::report_file_name, true},
        {"a missing folder", folder / "bestaat_niet" / validation::report_file_name, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        report = validation::ErrorReport{};
        report.path = c.path;
        if (c.folder_in_its_place) std::filesystem::create_directories(c.path);
        append_error_line(report, "Blad Algemeen: fout");
        // The line is an error of the run all the same.
        EXPECT_TRUE(validation::found_errors(report));
        const ReportError unwritten{.fault = ReportFault::line_not_written, .path = c.path};
        EXPECT_EQ(report.error, unwritten);
        // Later lines are counted, not attempted, and keep the first error.
        append_error_line(report, "Blad Algemeen: nog een fout");
        EXPECT_EQ(report.lines, 2u);
        EXPECT_EQ(report.error, unwritten);
    }
}

}  // namespace
