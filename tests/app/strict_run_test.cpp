// The strict run (--strikt, or [CONTROLE] strikt = ja beside the workbook): each blocking
// rule of the administration that the tool's own rules let through refuses the workbook
// with one line and writes nothing, where a normal run converts it as it always did; and the
// strict checks agree with the template's warnings on every case of their shared table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/choice.h"
#include "app/headless.h"
#include "tests/app/run_folder.h"
#include "tests/support/case_name.h"
#include "tests/support/example_workbook.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/line_end.h"
#include "tests/support/warning_table.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

using fixture::Sheet;
using fixture::WorkbookSpec;

constexpr int column_a = 1, column_h = 8, column_k = 11, column_l = 12, column_m = 13;

// The worked example with its two wrong numbers put right (C14 and A4), so that it passes
// the strict checks too.
WorkbookSpec right_example(int year = 2023) {
    WorkbookSpec spec = fixture::worked_example(year);
    spec.general[{14, 3}] = std::string("0412345614");
    spec.fiches[{4, column_a}] = 85010112387.0;
    return spec;
}

class StrictRun : public RunFolder {
protected:
    enum class Mode { normal, strict };

    int convert(const WorkbookSpec& spec, Mode mode) {
        fs::remove(dir / "lonen.xml");
        fs::remove(dir / "lonen_GEN_PRINT.xlsx");
        fixture::write_workbook(input, spec);
        return run(mode);
    }

    // The workbook as it is in the folder.
    int run(Mode mode) {
        out.str("");
        err.str("");
        std::vector<fs::path> args{input};
        if (mode == Mode::strict) args.insert(args.begin(), "--strikt");
        return app::convert_command(args, recorder.seams(), app::SpeedPaths{}, out, err);
    }

    std::vector<std::string> report_lines() const {
        return fixture::text_lines(fixture::read_file(dir / "Fische28110_ERROR.txt"));
    }

    // The lines of a strict run that a normal run of the same workbook does not give.
    std::vector<std::string> strict_lines_only(const WorkbookSpec& spec) {
        const int normal = convert(spec, Mode::normal);
        const std::vector<std::string> normal_lines =
            normal == app::exit_converted ? std::vector<std::string>{} : report_lines();
        EXPECT_NE(normal, app::exit_failed) << err.str();
        const int strict = convert(spec, Mode::strict);
        EXPECT_NE(strict, app::exit_failed) << err.str();
        if (strict == app::exit_converted) return {};
        std::vector<std::string> only;
        for (const std::string& line : report_lines())
            if (std::find(normal_lines.begin(), normal_lines.end(), line) == normal_lines.end()) only.push_back(line);
        return only;
    }
};

// One blocking rule: the workbook with the value that breaks it, and with a value that
// does not.
struct StrictCase {
    const char* name;
    Sheet general, fiches;                  // set on top of right_example()
    Sheet right_general = {}, right_fiches = {};  // the same cells, right
    std::string line;                       // the strict run's one line for the wrong value
};
void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.name; }

const std::string national_fault =
    "de controlecijfers (de laatste twee cijfers) kloppen niet: dit is geen geldig rijksregisternummer, de "
    "administratie weigert het (strikte controle)";
const std::string enterprise_fault =
    "de controlecijfers (de laatste twee cijfers) kloppen niet: dit is geen geldig ondernemingsnummer, de "
    "administratie weigert het (strikte controle)";

// clang-format off
const StrictCase strict_cases[] = {
    {"national_number_in_A", {}, {{{4, column_a}, std::string("85010112487")}},
     {}, {{{4, column_a}, std::string("85010112387")}},
     "Blad Fische28110: cel:(4,0) value: 85010112487 {'f2011_nationaalnr': ['cel A4: " + national_fault + "']}"},
    {"national_number_in_A_born_from_2000", {}, {{{4, column_a}, std::string("00010112376")}},
     {}, {{{4, column_a}, std::string("00010112377")}},
     "Blad Fische28110: cel:(4,0) value: 00010112376 {'f2011_nationaalnr': ['cel A4: " + national_fault + "']}"},
    {"national_number_in_C21", {{{21, 3}, std::string("85010112345")}}, {},
     {{{21, 3}, std::string("85010112387")}}, {},
     "Blad Algemeen: cel:C21 value: 85010112345 {'v0030_nationaalnummer': ['" + national_fault + "']}"},
    {"enterprise_number_check_digits", {{{14, 3}, std::string("0412345678")}}, {},
     {{{14, 3}, std::string("1412345635")}}, {},
     "Blad Algemeen: cel:C14 value: 0412345678 {'v0024_nationaalnr': ['" + enterprise_fault + "']}"},
    {"enterprise_number_from_2", {{{14, 3}, std::string("2412345656")}}, {},
     {{{14, 3}, std::string("0400008697")}}, {},
     "Blad Algemeen: cel:C14 value: 2412345656 {'v0024_nationaalnr': ['een ondernemingsnummer begint met 0 of 1: "
     "de administratie weigert dit nummer (strikte controle)']}"},
    {"entry_after_leaving", {}, {{{5, column_l}, fixture::Date{2023, 12, 1}}},
     // Leaving in the afternoon of the entry day is no mistake.
     {}, {{{5, column_l}, fixture::Date{2023, 11, 30}}},
     "Blad Fische28110: cel:(5,11) value: 2023-12-01 00:00:00 {'f10_2055_datumvanindienstt': ['cel L5: de datum in "
     "dienst valt na de datum uit dienst in M5: de administratie weigert dit (strikte controle)']}"},
    {"foreign_tax_number_is_the_national_number", {},
     {{{5, column_a}, std::string("90071512308")}, {{5, column_k}, std::string("90071512308")}},
     {}, {{{5, column_a}, std::string("90071512308")}},
     "Blad Fische28110: cel:(5,10) value: 90071512308 {'f10_2109_fiscaalidentificat': ['cel K5: het buitenlands "
     "fiscaal identificatienummer is het rijksregisternummer uit A5: vul het nummer van het buitenland in, of laat "
     "de cel leeg; de administratie weigert dit (strikte controle)']}"},
    // Zero is no amount; one amount in any column is enough.
    {"fiche_without_any_amount", {},
     {{{5, 18}, std::monostate{}}, {{5, 19}, 0.0}, {{5, 20}, 0.0}, {{5, 23}, std::monostate{}},
      {{5, 24}, std::monostate{}}, {{5, 25}, std::monostate{}}},
     {}, {{{5, 18}, std::monostate{}}, {{5, 19}, 0.0}, {{5, 20}, 0.0}, {{5, 23}, std::monostate{}},
          {{5, 24}, std::monostate{}}},
     "Blad Fische28110: rij 5: de fiche vermeldt geen enkel bedrag (kolommen P, Q, R, S, T, V, W, X, Y): de "
     "administratie weigert een fiche zonder bedragen (strikte controle)"},
};
// clang-format on

// A monostate removes the cell.
WorkbookSpec with(WorkbookSpec spec, const Sheet& general, const Sheet& fiches) {
    for (const auto& [cells, edits] : {std::pair{&spec.general, &general}, std::pair{&spec.fiches, &fiches}}) {
        for (const auto& [at, value] : *edits) {
            if (std::holds_alternative<std::monostate>(value)) cells->erase(at);
            else (*cells)[at] = value;
        }
    }
    return spec;
}

class StrictCases : public StrictRun, public ::testing::WithParamInterface<StrictCase> {};

TEST_P(StrictCases, WrongValueRefusedWithItsLineRightValueConverts) {
    const StrictCase& c = GetParam();
    const WorkbookSpec wrong = with(right_example(), c.general, c.fiches);

    ASSERT_EQ(convert(wrong, Mode::normal), app::exit_converted) << "a normal run converts as it always did\n"
                                                                << err.str();
    fs::remove(dir / "lonen.xml");
    fs::remove(dir / "lonen_GEN_PRINT.xlsx");
    const fixture::FolderSnapshot before = fixture::snapshot(dir);
    ASSERT_EQ(run(Mode::strict), app::exit_input_errors) << err.str();
    EXPECT_EQ(report_lines(), std::vector<std::string>{c.line});
    fixture::FolderSnapshot after = fixture::snapshot(dir);
    EXPECT_EQ(after.erase("Fische28110_ERROR.txt"), 1u);
    EXPECT_EQ(after, before) << "a refused workbook writes nothing but the report";

    const WorkbookSpec right = with(right_example(), c.right_general, c.right_fiches);
    ASSERT_EQ(convert(right, Mode::normal), app::exit_converted) << err.str();
    const std::string normal_xml = fixture::read_file(dir / "lonen.xml");
    ASSERT_EQ(convert(right, Mode::strict), app::exit_converted)
        << err.str() << fixture::read_file(dir / "Fische28110_ERROR.txt");
    EXPECT_EQ(fixture::read_file(dir / "lonen.xml"), normal_xml) << "a strict run writes what a normal run writes";
}

INSTANTIATE_TEST_SUITE_P(EachRule, StrictCases, ::testing::ValuesIn(strict_cases), fixture::CaseName());

// The worked example converts as it always did, and a strict run refuses it for exactly
// its two numbers with wrong check digits.
TEST_F(StrictRun, WorkedExampleRefusedForItsTwoCheckDigitsOnly) {
    ASSERT_EQ(convert(fixture::worked_example(), Mode::normal), app::exit_converted) << err.str();
    ASSERT_EQ(convert(fixture::worked_example(), Mode::strict), app::exit_input_errors) << err.str();
    EXPECT_EQ(report_lines(),
              (std::vector<std::string>{
                  "Blad Algemeen: cel:C14 value: 0412345678 {'v0024_nationaalnr': ['" + enterprise_fault + "']}",
                  "Blad Fische28110: cel:(4,0) value: 85010112345 {'f2011_nationaalnr': ['cel A4: " + national_fault +
                      "']}"}));
    EXPECT_FALSE(fs::exists(dir / "lonen.xml"));
    EXPECT_FALSE(fs::exists(dir / "lonen_GEN_PRINT.xlsx"));

    // --strikt after the workbook does the same.
    const std::vector<std::string> lines = report_lines();
    fs::remove(dir / "Fische28110_ERROR.txt");
    const std::vector<fs::path> after{input, "--strikt"};
    EXPECT_EQ(app::convert_command(after, recorder.seams(), app::SpeedPaths{}, out, err), app::exit_input_errors)
        << err.str();
    EXPECT_EQ(report_lines(), lines);
}

// The settings file makes the run strict as --strikt does, still with its level (WARNING
// writes no debug line); strikt = nee leaves it normal.
TEST_F(StrictRun, SettingsFileMakesTheRunStrict) {
    fixture::write_file(dir / "Fiche28110.ini", "[LOGLEVEL]\nlevel = WARNING\n[CONTROLE]\nstrikt = ja\n");
    EXPECT_EQ(convert(fixture::worked_example(), Mode::normal), app::exit_input_errors) << err.str();
    EXPECT_EQ(report_lines().size(), 2u);
    fixture::write_file(dir / "Fiche28110.ini", "[LOGLEVEL]\nlevel = WARNING\n[CONTROLE]\nstrikt = nee\n");
    EXPECT_EQ(convert(fixture::worked_example(), Mode::normal), app::exit_converted) << err.str();
    fixture::write_file(dir / "Fiche28110.ini", "[LOGLEVEL]\nlevel = WARNING\n[CONTROLE]\nstrikt = misschien\n");
    EXPECT_EQ(convert(fixture::worked_example(), Mode::normal), app::exit_failed);
    ASSERT_FALSE(recorder.boxes.empty());
    EXPECT_TRUE(recorder.boxes.back().ends_with(
        "|Fiche28110.ini: regel 4: sleutel strikt in sectie [CONTROLE] moet ja of nee zijn, niet \"misschien\""))
        << recorder.boxes.back();
}

// The window program vets each workbook chosen with one run state: a second workbook, in a
// folder without the setting, is not strict because the first one's folder was.
TEST_F(StrictRun, EachChoiceReadsItsOwnFoldersSetting) {
    const fs::path other = dir / "andere";
    fs::create_directory(other);
    fixture::write_print_template(other / "28110_GEN_PRINT.xlsx");
    fixture::write_file(dir / "Fiche28110.ini", "[LOGLEVEL]\nlevel = WARNING\n[CONTROLE]\nstrikt = ja\n");
    app::RunState state;
    state.filename = input;
    ASSERT_EQ(app::check_choice(state, recorder.seams()), ui::Choice::accepted);
    EXPECT_TRUE(state.strict);
    state.filename = other / "lonen.xlsx";
    ASSERT_EQ(app::check_choice(state, recorder.seams()), ui::Choice::accepted);
    EXPECT_FALSE(state.strict);
    state.strict_asked = true;  // --strikt holds for any folder
    ASSERT_EQ(app::check_choice(state, recorder.seams()), ui::Choice::accepted);
    EXPECT_TRUE(state.strict);
}

fixture::Value workbook_value(const fixture::TableValue& v) {
    switch (v.kind) {
        case fixture::TableValue::empty: break;
        case fixture::TableValue::text: return v.shown;
        case fixture::TableValue::number: return std::stod(v.shown);
        case fixture::TableValue::date:
            return fixture::Date{std::stoi(v.shown.substr(0, 4)), std::stoi(v.shown.substr(5, 2)),
                                 std::stoi(v.shown.substr(8, 2))};
    }
    return std::monostate{};
}

// Where the template colours a mistake that the administration blocks (the national and
// enterprise numbers, the entry date after the leaving date), the strict run refuses it,
// and nothing else; the birth date's colour stays a warning. Every fiche case is a row of
// one workbook, on a row of someone living abroad, so that an empty national number needs
// nothing more; the lines of the tool's own rules come in both runs and are left out.
TEST_F(StrictRun, RefusesWhereTheTemplateColoursABlockingMistake) {
    WorkbookSpec spec = right_example();
    Sheet foreign_row;
    for (const auto& [at, value] : spec.fiches)
        if (at.first == 5) foreign_row[{0, at.second}] = value;
    spec.fiches.clear();
    std::vector<std::string> expected;
    int row = 4;
    for (const fixture::FicheWarningCase& c : fixture::fiche_warning_cases) {
        for (const auto& [at, value] : foreign_row) spec.fiches[{row, at.second}] = value;
        const std::pair<int, const fixture::TableValue*> cells[] = {
            {column_a, &c.a}, {column_h, &c.h}, {column_l, &c.l}, {column_m, &c.m}};
        for (const auto& [column, value] : cells) {
            if (value->kind == fixture::TableValue::empty) spec.fiches.erase({row, column});
            else spec.fiches[{row, column}] = workbook_value(*value);
        }
        const std::string coloured = c.coloured;
        if (coloured.find('A') != std::string::npos) expected.push_back(c.name + std::string(": A"));
        if (coloured.find('L') != std::string::npos) expected.push_back(c.name + std::string(": L"));
        ++row;
    }
    std::vector<std::string> found;
    for (const std::string& line : strict_lines_only(spec)) {
        // "Blad Fische28110: cel:(<row>,<index>) ...": the case of the row, and the column.
        const std::size_t open = line.find("cel:("), comma = line.find(',', open), close = line.find(')', open);
        ASSERT_NE(open, std::string::npos) << line;
        const int at_row = std::stoi(line.substr(open + 5, comma - open - 5));
        const int index = std::stoi(line.substr(comma + 1, close - comma - 1));
        ASSERT_GE(at_row, 4) << line;
        ASSERT_LT(at_row - 4, static_cast<int>(fixture::fiche_warning_cases.size())) << line;
        found.push_back(fixture::fiche_warning_cases[at_row - 4].name + std::string(": ") +
                        static_cast<char>('A' + index));
    }
    EXPECT_EQ(found, expected);

    for (const fixture::GeneralWarningCase& c : fixture::general_warning_cases) {
        SCOPED_TRACE(c.name);
        WorkbookSpec general_case = right_example();
        const fixture::Value value = workbook_value(c.value);
        if (std::holds_alternative<std::monostate>(value)) general_case.general.erase({c.row, 3});
        else general_case.general[{c.row, 3}] = value;
        const std::vector<std::string> lines = strict_lines_only(general_case);
        const std::string cell = "cel:C" + std::to_string(c.row) + " ";
        EXPECT_EQ(lines.size(), c.coloured ? 1u : 0u) << testing::PrintToString(lines);
        if (c.coloured && lines.size() == 1) {
            EXPECT_NE(lines[0].find(cell), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
