// The fiche checks fed row by row: where the lines of empty rows go (a short run row by row
// in its place, a long run as one line, a run at the sheet's end), the count of fiches and
// the control totals the checks hand to the declaration.
#include "app/fiche_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "examples/worked_example.h"
#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "tests/support/line_end.h"
#include "tests/support/temp_folder.h"
#include "tests/support/worked_example.h"
#include "tests/support/zip_fixture.h"
#include "tests/validation/report_fixture.h"
#include "validation/sheet_checks.h"
#include "output/writer.h"

namespace {

// The oldest year's rule on characters, which every text here is held to.
const fields::CharacterRule carries = output::writer_of(fields::income_years.front()).first_uncarried;

using Lines = std::vector<std::string>;

// A sheet as the stream gives it: every row number from 4 on, in order.
enum class Kind { passes, empty, fails };

struct Rows {
    Kind kind;
    std::uint32_t rows;
};

input::FicheRow row_of(Kind kind, std::uint32_t rijnr) {
    input::FicheRow row;
    if (kind != Kind::empty) row = examples::worked_rows()[0];
    if (kind == Kind::fails) row.values[input::pos_f2013_naam] = std::monostate{};
    row.rijnr = rijnr;
    return row;
}

std::string run_line(std::uint32_t first, std::uint32_t last) {
    return "Blad Fische28110: rijen " + std::to_string(first) + " tot " + std::to_string(last) +
           " zijn leeg: verwijder deze rijen (Rijen verwijderen) of vul ze in";
}

// The text between <name> and </name> in the worked example's declaration.
std::int64_t declared(const std::string& name) {
    const std::string xml = fixture::worked_example_xml();
    const std::size_t start = xml.find("<" + name + ">") + name.size() + 2;
    return std::stoll(xml.substr(start, xml.find("</" + name + ">") - start));
}

// The lines rows `first` to `last` of this kind give each on its own, in row order.
Lines alone(Kind kind, std::uint32_t first, std::uint32_t last) {
    const fixture::TempFolder elsewhere{"fiche_checks_alone"};
    validation::ErrorReport single;
    single.path = elsewhere.file("alone.txt");
    for (std::uint32_t rijnr = first; rijnr <= last; ++rijnr)
        validation::check_fiche_row(single, fields::income_year(2023), row_of(kind, rijnr),
                                    validation::Checking::normal, carries);
    return fixture::text_lines(fixture::read_file(single.path));
}

class FicheChecksTest : public ReportTest {
protected:
    const input::GeneralData general = examples::worked_general();

    // Feeds the runs of rows to fresh checks and finishes them; gives the report's lines.
    Lines check(const std::vector<Rows>& runs) {
        app::FicheChecks checks(year, general, validation::Checking::normal, output::writer_of(year), report);
        std::uint32_t rijnr = input::first_data_row;
        for (const Rows& run : runs)
            for (std::uint32_t i = 0; i < run.rows; ++i) checks.row(row_of(run.kind, rijnr++));
        checks.finish();
        count = checks.count();
        return lines();
    }

    const fields::IncomeYear& year = fields::income_year(2023);
    std::size_t count = 0;
};

Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(FicheChecksTest, EmptyRunsUpTo100KeepTheirLinesInPlaceLongerOnesGetOneLine) {
    constexpr std::uint32_t longest = validation::longest_listed_empty_run;
    static_assert(longest == 100);
    const struct {
        const char* name;
        std::vector<Rows> runs;
        std::function<Lines()> expected;
    } cases[] = {
        {"100 between two passing rows", {{Kind::passes, 1}, {Kind::empty, 100}, {Kind::passes, 1}},
         [] { return alone(Kind::empty, 5, 104); }},
        {"101 between two passing rows", {{Kind::passes, 1}, {Kind::empty, 101}, {Kind::passes, 1}},
         [] { return Lines{run_line(5, 105)}; }},
        {"100 at the sheet's end", {{Kind::passes, 2}, {Kind::empty, 100}},
         [] { return alone(Kind::empty, 6, 105); }},
        {"101 at the sheet's end", {{Kind::passes, 2}, {Kind::empty, 101}},
         [] { return Lines{run_line(6, 106)}; }},
        {"101 above the data", {{Kind::empty, 101}, {Kind::passes, 1}},
         [] { return Lines{run_line(4, 104)}; }},
        // The lines keep the rows' order: a short run's lines come before those of the
        // failing row that ends it, a long run's line too.
        {"one empty row before a failing row", {{Kind::empty, 1}, {Kind::fails, 1}},
         [] { return joined({alone(Kind::empty, 4, 4), alone(Kind::fails, 5, 5)}); }},
        {"a failing row between two long runs",
         {{Kind::empty, 150}, {Kind::fails, 1}, {Kind::empty, 200}, {Kind::passes, 1}},
         [] { return joined({{run_line(4, 153)}, alone(Kind::fails, 154, 154), {run_line(155, 354)}}); }},
        {"a single empty row at the end", {{Kind::passes, 1}, {Kind::empty, 1}},
         [] { return alone(Kind::empty, 5, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(report.path);
        report = {.path = report.path};
        const Lines got = check(c.runs);
        const Lines want = c.expected();
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got, want);
        std::size_t rows = 0;
        for (const Rows& run : c.runs) rows += run.rows;
        EXPECT_EQ(count, rows) << "every row is a fiche, an empty one too";
    }
}

// The run stops the outputs at the first empty row, before its lines are written: that
// holds only if such a row fails in every year, short run or long. A passing row does not
// stop them.
TEST_F(FicheChecksTest, AnEmptyRowFailsTheSheetAtOnceInEveryYear) {
    for (const fields::IncomeYear& each : fields::income_years) {
        for (const std::uint32_t empty_rows : {1u, validation::longest_listed_empty_run + 1}) {
            SCOPED_TRACE(std::to_string(empty_rows) + " empty rows in a sheet of income " + std::to_string(each.year));
            std::filesystem::remove(report.path);
            report = {.path = report.path};
            const input::GeneralData general_of_year = examples::worked_general(each.year);
            app::FicheChecks checks(each, general_of_year, validation::Checking::normal, output::writer_of(each),
                                    report);
            checks.row(examples::worked_rows(each.year)[0]);  // row 4
            EXPECT_FALSE(checks.failed()) << report.lines << " lines for a passing row";
            for (std::uint32_t i = 0; i < empty_rows; ++i) checks.row(row_of(Kind::empty, 5 + i));
            EXPECT_EQ(report.lines, 0u) << "the run's lines come when it ends";
            EXPECT_TRUE(checks.failed());
            checks.finish();
            EXPECT_GT(report.lines, 0u);
        }
    }
}

TEST_F(FicheChecksTest, ASheetWithoutRowsGetsOneLine) {
    EXPECT_EQ(check({}), Lines{"Blad Fische28110: het werkblad bevat geen fiches: vul vanaf rij 4 minstens één "
                               "werknemer in (de administratie weigert een aangifte zonder fiches)"});
    EXPECT_EQ(count, 0u);
}

// The worked example's two rows give the closing records' totals of its declaration.
TEST_F(FicheChecksTest, PassedRowsGiveTheDeclarationsControlTotals) {
    app::FicheChecks checks(year, general, validation::Checking::normal, output::writer_of(year), report);
    for (const input::FicheRow& row : examples::worked_rows()) checks.row(row);
    checks.finish();
    EXPECT_EQ(lines(), Lines{});
    ASSERT_TRUE(checks.totals().has_value());
    EXPECT_EQ(checks.totals()->n + 2, declared("r8010_aantalrecords"));
    EXPECT_EQ(checks.totals()->r8011_controletotaal, declared("r8011_controletotaal"));
    EXPECT_EQ(checks.totals()->r8012_controletotaal, declared("r8012_controletotaal"));
    EXPECT_EQ(checks.totals()->r8013_totaalvoorheffingen, declared("r8013_totaalvoorheffingen"));
}

// Two amounts that each have their cents in an int64 but not their sum: there are no
// totals to declare (the run then says the amounts are too large).
TEST_F(FicheChecksTest, TotalsThatNoLongerFitAreNone) {
    app::FicheChecks checks(year, general, validation::Checking::normal, output::writer_of(year), report);
    input::FicheRow row = examples::worked_rows()[0];
    row.values[input::pos_f10_2060_gewonebezoldiginge] = 9e16;
    row.values[input::pos_f10_2076_voordelenaardbedrag] = 9e16;
    checks.row(row);
    checks.finish();
    EXPECT_FALSE(checks.totals().has_value());
}

}  // namespace
