// The error report: removing an earlier run's report, appending lines, and a report that
// cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/files.h"
#include "report_fixture.h"
#include "tests/support/line_end.h"
#include "validation/error_report.h"

namespace {

using validation::append_error_line;
using validation::remove_stale_report;

TEST_F(ReportTest, StaleReportIsRemoved) {
    std::ofstream(report.path) << "oude fout\n";
    std::string error;
    EXPECT_TRUE(remove_stale_report(report.path, error));
    EXPECT_FALSE(std::filesystem::exists(report.path));
    EXPECT_TRUE(error.empty());
}

TEST_F(ReportTest, MissingReportIsFine) {
    std::string error;
    EXPECT_TRUE(remove_stale_report(report.path, error));
    EXPECT_TRUE(error.empty());
}

TEST_F(ReportTest, UndeletableReportIsRefusedNamingItsPath) {
    // A folder in the report's place, with something in it, cannot be taken for a report.
    std::filesystem::create_directories(report.path / "inhoud");
    std::string error;
    EXPECT_FALSE(remove_stale_report(report.path, error));
    EXPECT_NE(error.find(files::text(report.path)), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(report.path / "inhoud"));
}

TEST_F(ReportTest, LinesAreAppendedInOrderAndRaiseFout) {
    append_error_line(report, "Blad Algemeen: eerste");
    EXPECT_TRUE(Fout);
    append_error_line(report, "Blad Fische28110: tweede");
    EXPECT_EQ(contents(), fixture::platform_lines("Blad Algemeen: eerste\nBlad Fische28110: tweede\n"));
    EXPECT_FALSE(report.write_failed);
}

TEST_F(ReportTest, LinesFollowAReportLeftBeforehand) {
    std::ofstream(report.path) << "al aanwezig\n";
    append_error_line(report, "nieuw");
    EXPECT_EQ(lines(), (std::vector<std::string>{"al aanwezig", "nieuw"}));
}

TEST_F(ReportTest, UnwritableReportLatchesWriteFailed) {
    std::filesystem::create_directories(report.path);
    append_error_line(report, "Blad Algemeen: fout");
    EXPECT_TRUE(Fout);
    EXPECT_TRUE(report.write_failed);
    EXPECT_NE(report.write_error.find(files::text(report.path)), std::string::npos)
        << report.write_error;
    // Later failures keep the flags and the first message.
    const std::string first = report.write_error;
    append_error_line(report, "Blad Algemeen: nog een fout");
    EXPECT_TRUE(report.write_failed);
    EXPECT_EQ(report.write_error, first);
}

TEST_F(ReportTest, ReportInAMissingFolderFails) {
    report.path = folder / "bestaat_niet" / validation::report_file_name;
    append_error_line(report, "Blad Algemeen: fout");
    EXPECT_TRUE(Fout);
    EXPECT_TRUE(report.write_failed);
}

}  // namespace
