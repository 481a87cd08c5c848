// Wholly empty fiche rows through the whole run: a run of up to 100 keeps every row's lines,
// a longer one (a stray cell far below the data) gets one line in their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "settings/debug_log.h"
#include "tests/support/case_name.h"
#include "tests/support/example_workbook.h"
#include "tests/support/line_end.h"
#include "tests/support/recording_seams.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int sheet_end = 1048576;  // the last row a worksheet has

using Lines = std::vector<std::string>;

// The seven lines an empty row has always given: five required fields, then the foreign
// country without a foreign postcode and the employee nobody can identify.
void add_empty_rows(Lines& lines, int first, int last) {
    for (int row = first; row <= last; ++row) {
        const std::string r = "(" + std::to_string(row) + ",";
        for (const auto& [index, id] : {std::pair{1, "f2013_naam"}, {2, "f2114_voornamen"}, {3, "f2015_adres"},
                                        {5, "f2017_gemeente"}, {6, "f2018_landwoonplaats"}})
            lines.push_back("Blad Fische28110: cel:" + r + std::to_string(index) + ") value: None {'" + id +
                            "': ['verplicht veld']}");
        lines.push_back("Blad Fische28110: cel f2018_landwoonplaats: " + r + "6) cel buitenlandse_postcode: " + r +
                        "9) Field f2018_landwoonplaats: None is niet Belgisch  cel f2112_buitenlandspostnummer: " + r +
                        "9) None invullen");
        lines.push_back("Blad Fische28110: cel nationaalnr: " + r + "0) cel geboortedatum: " + r +
                        "7) cel birthplace: " + r + "8) cel fiscaalidentificat: " + r +
                        "10) Field: f2011_nationaalnr: None or field f2012_geboortedatum and f2105_birthplace  None "
                        "None or f10_2109_fiscaalidentificat: None should be filled in");
    }
}

void add_run(Lines& lines, int first, int last) {
    lines.push_back("Blad Fische28110: rijen " + std::to_string(first) + " tot " + std::to_string(last) +
                    " zijn leeg: verwijder deze rijen (Rijen verwijderen) of vul ze in");
}

// The worked example's first employee once more, in row `row`: a row that passes.
void copy_first_employee(fixture::WorkbookSpec& spec, int row) {
    const fixture::WorkbookSpec example = fixture::worked_example();
    for (const auto& [at, value] : example.fiches)
        if (at.first == 4) spec.fiches[{row, at.second}] = value;
}

Lines report_lines(const fs::path& path) { return fixture::text_lines(fixture::read_file(path)); }

// Line by line: a report of hundreds of lines names its first wrong line, not all of them.
void expect_lines(const Lines& got, const Lines& want) {
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        if (got[i] != want[i]) {
            ADD_FAILURE() << "line " << i + 1 << " is\n  " << got[i] << "\ninstead of\n  " << want[i];
            return;
        }
    }
}

class EmptyRows : public ::testing::Test {
protected:
    void SetUp() override {
        previous_cwd = fs::current_path();
        fixture::write_print_template(dir / "28110_GEN_PRINT.xlsx");
    }
    void TearDown() override {
        settings::close_debug_log();
        fs::current_path(previous_cwd);
    }

    // Converts the worked example (rows 4 and 5) with `change` made to it; the run must stop
    // on input errors with nothing but the report written.
    Lines convert_with(const std::function<void(fixture::WorkbookSpec&)>& change) {
        fixture::WorkbookSpec spec = fixture::worked_example();
        change(spec);
        fixture::write_workbook(input, spec);
        const std::vector<fs::path> args{input};
        fixture::RecordingSeams recorder;
        std::ostringstream out, err;
        EXPECT_EQ(app::convert_command(args, recorder.seams(), app::SpeedPaths{}, out, err), app::exit_input_errors)
            << err.str();
        EXPECT_FALSE(fs::exists(dir / "lonen.xml"));
        EXPECT_FALSE(fs::exists(dir / "lonen_GEN_PRINT.xlsx"));
        EXPECT_EQ(recorder.boxes.size(), 2u);  // the validation notice, then the one error box
        if (!recorder.boxes.empty()) {
            EXPECT_EQ(recorder.boxes.back().rfind("Fouten gevonden|", 0), 0u);
        }
        Lines lines = report_lines(dir / "Fische28110_ERROR.txt");
        fs::remove(dir / "Fische28110_ERROR.txt");
        return lines;
    }

    const fixture::TempFolder temp{"empty_rows"};
    const fs::path dir = temp.path();
    const fs::path input = dir / "lonen.xlsx";
    fs::path previous_cwd;
};

struct Case {
    std::string name;
    std::function<void(fixture::WorkbookSpec&)> change;
    std::function<void(Lines&)> expected;
};

TEST_F(EmptyRows, RunsUpTo100KeepTheirLinesLongerRunsGetOneLine) {
    const Case cases[] = {
        {"100 between two blocks", [](auto& s) { copy_first_employee(s, 106); },
         [](Lines& l) { add_empty_rows(l, 6, 105); }},
        {"101 between two blocks", [](auto& s) { copy_first_employee(s, 107); },
         [](Lines& l) { add_run(l, 6, 106); }},
        // A styled empty cell or a note right of column Y makes the rows up to it fiche rows.
        {"100 at the end, up to a styled empty cell", [](auto& s) { s.fiches[{105, 1}] = std::monostate{}; },
         [](Lines& l) { add_empty_rows(l, 6, 105); }},
        {"101 at the end, up to a note in column AB", [](auto& s) { s.fiches[{106, 28}] = std::string("notitie"); },
         [](Lines& l) { add_run(l, 6, 106); }},
        {"101 above the data", [](auto& s) {
             s.fiches.clear();
             copy_first_employee(s, 105);
         },
         [](Lines& l) { add_run(l, 4, 104); }},
        // A value in the last column read breaks a run: 201 rows give two runs of 100 and
        // the row between, each with its lines (the amount in Y passes its own rule).
        {"a value in column Y splits 201 rows", [](auto& s) {
             s.fiches[{106, 25}] = 5.0;
             copy_first_employee(s, 207);
         },
         [](Lines& l) { add_empty_rows(l, 6, 206); }},
        // A stray text in column I (the birthplace passes its own rule) with a run before it
        // and a run after it, up to a styled cell in the sheet's last row.
        {"runs before and after a stray cell's row", [](auto& s) {
             s.fiches[{500, 9}] = std::string("x");
             s.fiches[{sheet_end, 1}] = std::monostate{};
         },
         [](Lines& l) {
             add_run(l, 6, 499);
             add_empty_rows(l, 500, 500);
             l[l.size() - 1] =
                 "Blad Fische28110: cel nationaalnr: (500,0) cel geboortedatum: (500,7) cel birthplace: (500,8) "
                 "cel fiscaalidentificat: (500,10) Field: f2011_nationaalnr: None or field f2012_geboortedatum and "
                 "f2105_birthplace  None x or f10_2109_fiscaalidentificat: None should be filled in";
             add_run(l, 501, sheet_end);
         }},
        // A style alone, with no value, still makes its row the sheet's last row.
        {"a styled empty cell in the sheet's last row", [](auto& s) { s.fiches[{sheet_end, 1}] = std::monostate{}; },
         [](Lines& l) { add_run(l, 6, sheet_end); }},
        // As a spreadsheet program saves a template whose entry checks run to row 1003.
        {"styled empty cells in every row up to 1003", [](auto& s) {
             for (int row = 6; row <= 1003; ++row)
                 for (int column = 1; column <= 25; ++column) s.fiches[{row, column}] = std::monostate{};
         },
         [](Lines& l) { add_run(l, 6, 1003); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines expected;
        c.expected(expected);
        expect_lines(convert_with(c.change), expected);
    }
}

// The workbook: one character typed into A1048576. Rows 6 to 1048575 get one line;
// the stray cell's row keeps its own, and the diagnostic log does not list a million rows.
TEST_F(EmptyRows, StrayCharacterInTheSheetsLastCell) {
    ASSERT_TRUE(settings::open_debug_log(dir / "Fiche28110_log.txt", "DEBUG"));
    const Lines lines = convert_with([](auto& s) { s.fiches[{sheet_end, 1}] = std::string("x"); });

    Lines expected;
    add_run(expected, 6, sheet_end - 1);
    add_empty_rows(expected, sheet_end, sheet_end);
    expected.pop_back();  // the national number is given: the employee can be identified
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines[0], expected[0]);
    EXPECT_EQ(lines[1].rfind("Blad Fische28110: cel:(1048576,0) value: x {'f2011_nationaalnr': [", 0), 0u) << lines[1];
    expect_lines(Lines(lines.begin() + 2, lines.end()), Lines(expected.begin() + 1, expected.end()));

    settings::close_debug_log();
    const std::string log = fixture::read_file(dir / "Fiche28110_log.txt");
    EXPECT_NE(log.find("DEBUG:root:empty rows --> 6 tot 1048575"), std::string::npos);
    std::size_t national_number_checks = 0;
    for (std::size_t at = 0; (at = log.find("Field --> f2011_nationaalnr", at)) != std::string::npos; ++at)
        ++national_number_checks;
    EXPECT_EQ(national_number_checks, 3u);  // rows 4, 5 and 1048576
}

}  // namespace
