// End to end: a chosen workbook through the choice checks and the run, as the headless
// command does it, with recorded boxes and a fixed date.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/messages.h"
#include "app/paths.h"
#include "files/files.h"
#include "tests/app/run_folder.h"
#include "tests/support/example_workbook.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/recording_seams.h"
#include "tests/support/temp_folder.h"
#include "tests/support/line_end.h"
#include "tests/support/worked_example.h"
#include "tests/support/schema.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

using RunTest = RunFolder;

TEST_F(RunTest, WorkedExampleGivesTheDeclarationTextAndBothPaths) {
    // SetUp has already put the template beside the input, so the test adds just the workbook
    // itself.
    fixture::write_workbook(input, fixture::worked_example());
    // ASSERT rather than EXPECT, because the checks below read files that exist only after a
    // conversion. What went to err is printed when the exit status differs.
    ASSERT_EQ(convert(input), app::exit_converted) << err.str();

    EXPECT_EQ(fixture::read_file(dir / "lonen.xml"), fixture::platform_lines(fixture::worked_example_xml()));
    fixture::expect_schema_valid(dir / "lonen.xml");
    EXPECT_TRUE(fs::is_regular_file(dir / "lonen_GEN_PRINT.xlsx"));
    EXPECT_FALSE(fs::exists(dir / "Fische28110_ERROR.txt"));
    const std::string xml = files::generic_text(dir / "lonen.xml");
    const std::string print = files::generic_text(dir / "lonen_GEN_PRINT.xlsx");
    // Stdout carries the two paths and nothing else, the declaration first, one per line and with
    // "/" between folders, so a calling script can read them line by line.
    EXPECT_EQ(out.str(), xml + "\n" + print + "\n");
    // One box before the validation and one at the end. The count is asserted first because the
    // next lines index into the vector. A recorded box is its title, a "|" and its text.
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0],
              "Validatie|Het excel bestand wordt gevalideerd op mogelijke fouten. Click ok om deze controle te starten.");
    EXPECT_EQ(recorder.boxes[1], "Fische281.10 en GEN_PRINT bestand \n aangemaakt \n|" + xml + "\n\n" + print);
    // Nothing but the outputs is left beside the input: no temporary files.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    // The four are lonen.xlsx, 28110_GEN_PRINT.xlsx, lonen.xml and lonen_GEN_PRINT.xlsx. The
    // iterator counts folders too, so a leftover temporary folder would also make this fail.
    EXPECT_EQ(files, 4);
}

TEST_F(RunTest, WorkbookWithErrorsWritesOnlyTheReportAndKeepsEarlierOutputs) {
    auto spec = fixture::worked_example();
    // Keys are {row, column}, both counted from 1, so {3, 3} is cell C3.
    spec.general[{3, 3}] = 2022.0;                   // a year other than 2023
    spec.fiches[{5, 2}] = std::monostate{};          // surname of row 5 left empty (styled cell)
    spec.fiches[{7, 30}] = std::string("notitie");   // a note far right extends the rows to 7
    fixture::write_workbook(input, spec);
    // Files with recognisable old content stand where the run would write. That tells a file that
    // was kept from one that was written again.
    fixture::write_file(dir / "lonen.xml", "oude aangifte");
    fixture::write_file(dir / "lonen_GEN_PRINT.xlsx", "oude afdruk");
    fixture::write_file(dir / "Fische28110_ERROR.txt", "oude fout\n");

    EXPECT_EQ(convert(input), app::exit_input_errors);

    EXPECT_EQ(fixture::read_file(dir / "lonen.xml"), "oude aangifte");
    EXPECT_EQ(fixture::read_file(dir / "lonen_GEN_PRINT.xlsx"), "oude afdruk");
    const std::string report = fixture::read_file(dir / "Fische28110_ERROR.txt");
    // The report is replaced, not appended to: the line of the earlier run is gone.
    EXPECT_EQ(report.find("oude fout"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a prefix test. It also
    // fixes the order: the line of the general sheet comes before those of the fiches.
    EXPECT_EQ(report.rfind("Blad Algemeen: {'v0002_inkomstenjaar': [", 0), 0u) << report;
    // The report counts rows from 1 but columns from 0, so the surname set through {5, 2} above is
    // reported as cel:(5,1).
    EXPECT_NE(report.find("Blad Fische28110: cel:(5,1) value: None {'f2013_naam': ["), std::string::npos) << report;
    // Rows 6 and 7 are empty data rows: their required fields fail too.
    EXPECT_NE(report.find("cel:(7,5) value: None {'f2017_gemeente'"), std::string::npos) << report;
    // Again two boxes, but the closing one now points to the report instead of naming the outputs.
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1],
              "Fouten gevonden|Welke fouten dit zijn kan je lezen in Fische28110_ERROR.txt\n Verbeter deze fouten en start het conversieprogramma dan opnieuw.");
}

// Values at the edge of what the administration takes: the declaration is made, and its
// schema, with every length limit in force, accepts it.
TEST_F(RunTest, ValuesAtTheAdministrationsLimitsConvertToADeclarationTheSchemaAccepts) {
    auto spec = fixture::worked_example();
    // The characters &, < and > have a meaning in XML and must come out escaped, and the accented
    // letters take two bytes each in UTF-8. The schema check at the end fails if the declaration
    // is not well formed.
    spec.general[{9, 3}] = std::string("Bakkerij & Zonen <Lindeveld> \xC3\xA9\xC3\xA9n vzw 1234");
    // The limit counts characters, not bytes. A check on the byte length would see 34 and refuse
    // this address, while 33 plain letters in the same cell are refused in the next test.
    spec.general[{10, 3}] = std::string(30, 'a') + "\xC3\xA9\xC3\xA9";  // 32 characters, 34 bytes
    spec.general[{21, 3}] = std::string("85010112345");
    // Four digits is the most this cell takes: 12345 in the same place is refused in the next
    // test.
    spec.general[{25, 3}] = 9999.0;
    // Exactly at the limit of the employee address; 151 characters are refused in the next test.
    spec.fiches[{4, 4}] = std::string(150, 'x');
    // Kilometres are rounded up to a whole number, not to the nearest. Here 99999998.5 gives
    // 99999999, which has 8 digits and fits, while 99999999.01 in the next test becomes 100000000
    // and is refused for its 9.
    spec.fiches[{4, 15}] = 99999998.5;    // kilometres: 99999999
    // The largest amount that fits: times 100 it has 11 digits. One cent more makes 100000000000,
    // which has 12 and is refused in the next test.
    spec.fiches[{4, 19}] = 999999999.99;  // remuneration: 99999999999 cents
    spec.fiches[{4, 22}] = 0.0;
    // The minus sign counts towards the length. In cents this is -9999999999, a sign and 10
    // digits, so a negative amount has one digit less to use than a positive one.
    spec.fiches[{5, 18}] = -99999999.99;  // other transport, negative: 11 characters
    fixture::write_workbook(input, spec);

    // If one of the values is refused after all, the report says which, so it is shown instead of
    // the err stream.
    ASSERT_EQ(convert(input), app::exit_converted) << fixture::read_file(dir / "Fische28110_ERROR.txt");

    const std::string xml = fixture::read_file(dir / "lonen.xml");
    // The search text runs on into the closing tag, so a longer number that merely begins with
    // these digits does not match.
    EXPECT_NE(xml.find("<f10_2060_gewonebezoldiginge>99999999999</"), std::string::npos);
    EXPECT_NE(xml.find("<f10_2058_km>99999999</"), std::string::npos);
    fixture::expect_schema_valid(dir / "lonen.xml");
}

// Each value shape the administration would refuse stops the run with its line, and
// nothing is written.
TEST_F(RunTest, ValuesTheAdministrationRefusesStopTheRunWithTheirLine) {
    // One refused value: a name for the trace, the change that puts it in an otherwise valid
    // workbook, and the line expected in the report. The lambdas below take auto&, which
    // std::function settles as WorkbookSpec&.
    struct Case {
        const char* what;
        std::function<void(fixture::WorkbookSpec&)> change;
        std::string line;  // the start of the report line
    };
    // The changes use {row, column} from 1. Lines on the fiche sheet show the column from 0, so
    // {4, 19} appears as cel:(4,18), while lines on the general sheet name the cell, as C11 for
    // {11, 3}. In the line break case the literal is split after \x0B because the b of "bus" is a
    // hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"amount of a billion euros", [](auto& s) { s.fiches[{4, 19}] = 1e9; },
         "Blad Fische28110: cel:(4,18) value: 1000000000 {'f10_2060_gewonebezoldiginge': ['wordt in de aangifte "
         "100000000000 cent (12 tekens), de administratie aanvaardt hier hoogstens 11 tekens: een bedrag moet onder "
         "1.000.000.000 euro blijven']}"},
        {"five-digit Belgian postcode", [](auto& s) { s.fiches[{4, 5}] = 10000.0; },
         "Blad Fische28110: cel:(4,4) value: 10000 {'f2016_postcodebelgisch': ['wordt in de aangifte 10000"},
        {"five-digit postcode of the employer", [](auto& s) { s.general[{11, 3}] = 10000.0; },
         "Blad Algemeen: {'v0016_postcode': ['cel C11 wordt in de aangifte 10000 (5 tekens)"},
        {"employee address over 150 characters", [](auto& s) { s.fiches[{5, 4}] = std::string(151, 'x'); },
         "Blad Fische28110: cel:(5,3) value: " + std::string(151, 'x') + " {'f2015_adres': ['telt 151 tekens"},
        {"employer address over 32 characters", [](auto& s) { s.general[{10, 3}] = std::string(33, 'a'); },
         "Blad Algemeen: {'v0015_adres': ['cel C10 wordt in de aangifte " + std::string(33, 'a')},
        {"national number as a date cell", [](auto& s) { s.fiches[{4, 1}] = fixture::Date{1985, 1, 1}; },
         "Blad Fische28110: cel:(4,0) value: 1985-01-01 00:00:00 {'f2011_nationaalnr': ["},
        {"country code over 5 characters", [](auto& s) { s.fiches[{5, 7}] = 123456.0; },
         "Blad Fische28110: cel:(5,6) value: 123456 {'f2018_landwoonplaats': ["},
        {"kilometres rounding to 100,000,000", [](auto& s) { s.fiches[{4, 15}] = 99999999.01; },
         "Blad Fische28110: cel:(4,14) value: 99999999.01 {'f10_2058_km': ['wordt in de aangifte 100000000 (9 tekens)"},
        {"sequence number over 4 characters", [](auto& s) { s.general[{5, 3}] = 12345.0; },
         "Blad Algemeen: {'v0012_sequentieelnr': ['cel C5 wordt in de aangifte 12345"},
        {"division over 4 characters", [](auto& s) { s.general[{25, 3}] = 12345.0; },
         "Blad Algemeen: {'a1007_division': ['cel C25 wordt in de aangifte 12345"},
        {"manual line break from a word processor", [](auto& s) { s.fiches[{5, 4}] = std::string("Rue 8\x0B" "bus 2"); },
         "Blad Fische28110: cel:(5,3) value: Rue 8[U+000B]bus 2 {'f2015_adres': ['bevat het onzichtbare teken U+000B, "
         "dat de aangifte niet kan bevatten (bv. een regeleinde uit een tekstverwerker): verwijder het of vervang het "
         "door een spatie']}"},
        {"empty fiche sheet", [](auto& s) { s.fiches.clear(); },
         "Blad Fische28110: het werkblad bevat geen fiches: vul vanaf rij 4 minstens \xC3\xA9\xC3\xA9n werknemer in "
         "(de administratie weigert een aangifte zonder fiches)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy of the worked example for every case, so that changes do not pile up and
        // the report holds the one error under test.
        auto spec = fixture::worked_example();
        c.change(spec);
        fixture::write_workbook(input, spec);
        // The report of the previous case must go before the snapshot is taken, or it would stand
        // in `before` while it is erased from `after`, and the two would differ. In the first
        // round there is nothing to remove, which fs::remove accepts without an error.
        fs::remove(dir / "Fische28110_ERROR.txt");
        const fixture::FolderSnapshot before = fixture::snapshot(dir);
        // The recorder lives as long as the test, so without this the last box could be one from
        // an earlier case.
        recorder.boxes.clear();

        EXPECT_EQ(convert(input), app::exit_input_errors);

        const std::string report = fixture::read_file(dir / "Fische28110_ERROR.txt");
        // A prefix test, so an expected line may stop before the end of the explanation.
        EXPECT_EQ(report.rfind(c.line, 0), 0u) << report;
        // One line break means one error: the refused value does not set off a second message
        // about the same cell or another one.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        fixture::FolderSnapshot after = fixture::snapshot(dir);
        // The report is the one difference allowed. With it taken out, an output or a temporary
        // file left behind makes the comparison fail.
        after.erase("Fische28110_ERROR.txt");
        EXPECT_EQ(after, before);
        // back() on an empty vector is undefined, so an empty record has to end the test here.
        ASSERT_FALSE(recorder.boxes.empty());
        EXPECT_EQ(recorder.boxes.back().rfind("Fouten gevonden|", 0), 0u);
    }
}

TEST_F(RunTest, XmlWriteFailureKeepsNoPrintWorkbookAndShowsThePath) {
    fixture::write_workbook(input, fixture::worked_example());
    // A folder cannot be opened as a file to write, so this forces the failure without file locks
    // or permissions.
    fs::create_directory(dir / "lonen.xml");  // a folder in the way of the declaration

    EXPECT_EQ(convert(input), app::exit_failed);

    EXPECT_TRUE(fs::is_directory(dir / "lonen.xml"));
    // A print workbook without its declaration would look like a finished run, so neither output
    // may be there when the declaration fails.
    EXPECT_FALSE(fs::exists(dir / "lonen_GEN_PRINT.xlsx"));
    ASSERT_FALSE(recorder.boxes.empty());
    EXPECT_EQ(recorder.boxes.back(),
              "Kan bestand niet aanmaken, bestand is in gebruik|" + files::generic_text(dir / "lonen.xml"));
    // Paths are printed after a complete conversion only; a script that reads stdout gets none
    // from a failed one.
    EXPECT_EQ(out.str(), "");
}

TEST_F(RunTest, PrintSaveFailureKeepsTheXml) {
    fixture::write_workbook(input, fixture::worked_example());
    fs::create_directory(dir / "lonen_GEN_PRINT.xlsx");

    EXPECT_EQ(convert(input), app::exit_failed);

    // The reverse of the previous test: a declaration that was written stays when the print
    // workbook fails. The box names the file that could not be made, here the print workbook.
    EXPECT_TRUE(fs::is_regular_file(dir / "lonen.xml"));
    EXPECT_EQ(recorder.boxes.back(),
              "Kan bestand niet aanmaken, bestand is in gebruik|" + files::generic_text(dir / "lonen_GEN_PRINT.xlsx"));
}

TEST_F(RunTest, RefusedChoicesChangeNothing) {
    // One refused choice: the file name chosen, whether the template stands beside it, and the
    // title of the box that must follow.
    struct Case {
        std::string name;
        bool with_template;
        std::string box_title;
    };
    // The extension is compared with regard to case, so "lonen.XLSX" is refused just like a name
    // without extension. The third case takes the template away, which the fourth needs back.
    const Case cases[] = {
        {"lonen.XLSX", true, "Verkeerd bestand"},
        {"lonen", true, "Verkeerd bestand"},
        {"lonen.xlsx", false, "Programma stopt wegens verschillende bestandslokatie"},
        {"28110.xlsx", true, "Verkeerde bestandsnaam"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.boxes.clear();
        if (!c.with_template) {
            fs::remove(dir / "28110_GEN_PRINT.xlsx");
        } else if (!fs::exists(dir / "28110_GEN_PRINT.xlsx")) {
            // Reached after a case that removed the template. Without it the next case would be
            // refused for its missing template instead of its file name.
            fixture::write_print_template(dir / "28110_GEN_PRINT.xlsx");
        }
        const std::string template_before = c.with_template ? fixture::read_file(dir / "28110_GEN_PRINT.xlsx") : "";
        // The content is valid under each name, so the refusal can come only from the name or from
        // the missing template.
        fixture::write_workbook(dir / c.name, fixture::worked_example());

        EXPECT_EQ(convert(dir / c.name), app::exit_failed);

        // A single box means the run stopped at the choice: the box that announces the validation
        // was not shown.
        ASSERT_EQ(recorder.boxes.size(), 1u);
        // Compares the part before the first "|", which is the title; the text of the box is left
        // out.
        EXPECT_EQ(recorder.boxes[0].substr(0, recorder.boxes[0].find('|')), c.box_title);
        if (c.with_template) {
            EXPECT_EQ(fixture::read_file(dir / "28110_GEN_PRINT.xlsx"), template_before);
        }
        EXPECT_FALSE(fs::exists(dir / "Fische28110_ERROR.txt"));
        // Leaves the folder clean for the next case. On a file system that ignores case,
        // "lonen.XLSX" and "lonen.xlsx" would otherwise be the same file.
        fs::remove(dir / c.name);
    }
}

TEST_F(RunTest, MissingTemplateMessageNamesTheChosenFile) {
    fs::remove(dir / "28110_GEN_PRINT.xlsx");
    fixture::write_workbook(input, fixture::worked_example());
    EXPECT_EQ(convert(input), app::exit_failed);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0], "Programma stopt wegens verschillende bestandslokatie|"
                                 "Het bestand 28110_GEN_PRINT.xlsx moet in dezelfde folder staan als het " +
                                     files::generic_text(input) + " bestand");
}

// A file of that kind in place of the input (or of the template) at `path`.
using FileMaker = std::function<void(const fs::path&)>;

// Captures the content by value, because the returned function runs long after this call and its
// argument are gone.
FileMaker bytes(std::string content) {
    return [content](const fs::path& path) { fixture::write_file(path, content); };
}

// The two-sheet package of raw parts, with one part replaced ("" removes it).
FileMaker package_with(const std::string& part, const std::string& content) {
    // Both arguments are captured by value, since the maker is stored in a table and called later.
    return [part, content](const fs::path& path) {
        fixture::Entries entries = fixture::workbook_parts(
            {"<row r=\"3\"><c r=\"C3\"><v>2023</v></c></row>", "<row r=\"4\"><c r=\"B4\"><v>1</v></c></row>"});
        // The name must match an entry exactly. With a misspelt one nothing is erased, and the
        // content is added as an extra part beside the intact original.
        std::erase_if(entries, [&](const auto& entry) { return entry.first == part; });
        if (!content.empty()) entries.emplace_back(part, content);
        fixture::write_zip(path, entries);
    };
}

// 8 bytes; the cases below add 504 zero bytes for a file of 512. Strings with zero bytes inside
// need their length given, as the 28 for 14 letters with a zero after each, because std::string
// would otherwise stop at the first zero.
const std::string ole_signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The headless command on the input, with its boxes on `err` as the clerk sees them.
int convert_headless(const fs::path& input, std::ostringstream& out, std::ostringstream& err) {
    const std::vector<fs::path> args{input};
    // Unlike convert() of the fixture, which records the boxes, this uses the seams of the real
    // command, so the test sees the text as it is printed.
    return app::convert_command(args, app::headless_seams(err), app::SpeedPaths{}, out, err);
}

TEST_F(RunTest, UnreadableWorkbookOrTemplateEndsBeforeAnythingIsWrittenOrDeleted) {
    // Says which of the two files the case spoils, and with that which title the message must
    // have.
    enum class Target { input, print_template };
    // `says` may stand anywhere in the message; the title at its start is checked apart, from the
    // target.
    const struct {
        const char* what;
        Target target;
        FileMaker make;
        const char* says;
    } cases[] = {
        {"no zip", Target::input, bytes("dit is geen werkmap"), "is geen geldig Excel-bestand (.xlsx)"},
        {"old binary xls", Target::input, bytes(ole_signature + std::string(504, '\0')),
         "oud .xls-bestand of is met een wachtwoord beveiligd. Sla het op als Excel-werkmap (.xlsx)"},
        // Excel wraps an encrypted workbook in the same container as an old .xls.
        {"password-protected xlsx", Target::input,
         bytes(ole_signature + std::string(504, '\0') + std::string("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28)),
         "Sla het op als Excel-werkmap (.xlsx) zonder wachtwoord"},
        {"a zip that is no spreadsheet", Target::input,
         [](const fs::path& path) { fixture::write_zip(path, {{"leesmij.txt", "hallo"}}); },
         "is een zip-bestand maar geen Excel-werkmap (.xlsx)"},
        {"package relationships not XML", Target::input, package_with("_rels/.rels", "<Relationships><Relationship"),
         "onderdeel \"_rels/.rels\" is geen geldige XML"},
        {"workbook part missing", Target::input, package_with("xl/workbook.xml", ""), "geen Excel-werkmap"},
        {"workbook part not XML", Target::input, package_with("xl/workbook.xml", "<workbook><sheets>"),
         "onderdeel \"xl/workbook.xml\" is geen geldige XML"},
        {"fiche sheet missing", Target::input, package_with("xl/worksheets/sheet2.xml", ""),
         "onderdeel \"xl/worksheets/sheet2.xml\" ontbreekt"},
        // Found only after rows that would have given error lines: read through first.
        {"fiche sheet damaged below its rows", Target::input,
         package_with("xl/worksheets/sheet2.xml",
                      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                      "<row r=\"4\"><c r=\"B4\"><v>1</v></c></row><row r=\"5\"><c r=\"B5\" t=\"s\"><v>9</v></c></row>"
                      "</sheetData></worksheet>"),
         "werkblad 2, cel B5: verwijst naar gedeelde tekst 9, die niet bestaat"},
        {"template no zip", Target::print_template, bytes("kapot"), "28110_GEN_PRINT.xlsx"},
        {"template old binary xls", Target::print_template, bytes(ole_signature + std::string(504, '\0')),
         "Sla het op als Excel-werkmap (.xlsx)"},
        {"template first sheet missing", Target::print_template, package_with("xl/worksheets/sheet1.xml", ""),
         "ontbreekt"},
        {"template first sheet not XML", Target::print_template,
         package_with("xl/worksheets/sheet1.xml", "<worksheet><sheetData>"),
         "Het afdruksjabloon is beschadigd: werkblad \"xl/worksheets/sheet1.xml\" is geen geldige XML"},
        {"template first sheet declares entities", Target::print_template,
         package_with("xl/worksheets/sheet1.xml", "<!DOCTYPE worksheet [<!ENTITY a \"b\">]><worksheet/>"), "DOCTYPE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Results of an earlier run, put back for each case. The final snapshot shows that a
        // failed read neither deletes nor replaces them.
        fixture::write_file(dir / "Fische28110_ERROR.txt", "oude fout\n");
        fixture::write_file(dir / "lonen.xml", "oude aangifte");
        if (c.target == Target::input) {
            // The file that is not under test is written whole again in both branches, so a case
            // does not depend on what the one before it spoiled.
            fixture::write_print_template(dir / "28110_GEN_PRINT.xlsx");
            c.make(input);
        } else {
            fixture::write_workbook(input, fixture::worked_example());
            c.make(dir / "28110_GEN_PRINT.xlsx");
        }
        // Taken after the spoiled file is in place, so it holds just what the run itself could
        // change.
        const fixture::FolderSnapshot before = fixture::snapshot(dir);
        // These hide the streams of the fixture on purpose: fresh ones per case keep the message
        // of the previous case out of the checks.
        std::ostringstream out, err;

        EXPECT_EQ(convert_headless(input, out, err), app::exit_failed);

        const std::string said = err.str();
        const char* title = c.target == Target::input ? "Excel bestand niet leesbaar: " : "Afdruksjabloon niet leesbaar: ";
        EXPECT_EQ(said.rfind(title, 0), 0u) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // The whole failure fits on one line, with no second message after it.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(fixture::snapshot(dir), before);
    }
}

TEST_F(RunTest, OneSheetWorkbookIsRefused) {
    // One string of rows gives one sheet; package_with above passes two. The package is otherwise
    // readable, so the refusal is about the number of sheets.
    fixture::write_zip(input, fixture::workbook_parts({"<row r=\"3\"><c r=\"C3\"><v>2023</v></c></row>"}));
    EXPECT_EQ(convert(input), app::exit_failed);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_NE(recorder.boxes[0].find("twee werkbladen"), std::string::npos);
}

// Whatever goes wrong unforeseen ends in a box and exit status 2, with the folder as it was,
// rather than a process that vanishes without a word: at the start (the clock), and once the
// run has made its temporary copy of the fiche sheet (the box after the general checks).
TEST_F(RunTest, UnexpectedFailureEndsInABox) {
    fixture::write_workbook(input, fixture::worked_example());
    const fixture::FolderSnapshot before = fixture::snapshot(dir);
    const std::vector<fs::path> args{input};
    // Makes a function that throws when called. Capturing the bare pointer is enough, because the
    // texts passed in are literals that live as long as the program.
    const auto failing = [](const char* what) { return [what] { throw std::runtime_error(what); }; };
    for (const char* where : {"clock", "validation box"}) {
        SCOPED_TRACE(where);
        recorder.boxes.clear();
        out.str("");
        // Taken anew each round, so the clock replaced in the first round works again in the
        // second.
        ui::Seams seams = recorder.seams();
        // Through string_view the text is compared; two const char* would compare addresses.
        if (std::string_view(where) == "clock") {
            // The return type is written out because it cannot be deduced from `return {}`. That
            // return is never reached, as fail() throws first.
            seams.today = [fail = failing("onleesbaar")]() -> ui::Date { fail(); return {}; };
        } else {
            // The original box function is captured before the assignment replaces it, so calling
            // `box` does not come back here.
            seams.info_box = [fail = failing("onleesbaar"), box = seams.info_box](std::string_view title,
                                                                                    std::string_view text) {
                // Only the validation box fails. Other boxes pass through to the recorder, so the
                // message about the failure itself can still be shown.
                if (title == app::messages::validation_title) fail();
                box(title, text);
            };
        }
        EXPECT_EQ(app::convert_command(args, seams, app::SpeedPaths{}, out, err), app::exit_failed);
        // In the second round the validation box throws before it is recorded, so here too the
        // error box is the only one.
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0],
                  "Onverwachte fout|Het programma stopt door een onverwachte fout (onleesbaar). Start het "
                  "conversieprogramma opnieuw; blijft de fout, meld ze dan met dit bericht.");
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(fixture::snapshot(dir), before);
    }
}

// A plain TEST without the folder: these command lines end before a workbook is needed.
TEST(ConvertCommand, UsageAndVersion) {
    fixture::RecordingSeams recorder;
    std::ostringstream out, err;
    EXPECT_EQ(app::convert_command({}, recorder.seams(), app::SpeedPaths{}, out, err), app::exit_failed);
    EXPECT_NE(err.str().find("gebruik"), std::string::npos);
    const std::vector<fs::path> version{"--version"};
    EXPECT_EQ(app::convert_command(version, recorder.seams(), app::SpeedPaths{}, out, err), app::exit_converted);
    // Stops before the version number, so a new release does not break the test.
    EXPECT_NE(out.str().find("fiche28110-convert "), std::string::npos);
    // --strikt needs one workbook beside it, and comes once; no other option is known.
    const std::vector<std::vector<fs::path>> refused = {
        {"--strikt"}, {"--strikt", "--strikt", "lonen.xlsx"}, {"lonen.xlsx", "andere.xlsx"}, {"--strict", "lonen.xlsx"}};
    for (const std::vector<fs::path>& args : refused) {
        // Without this the usage text of the previous case would still be there and satisfy the
        // search.
        err.str("");
        EXPECT_EQ(app::convert_command(args, recorder.seams(), app::SpeedPaths{}, out, err), app::exit_failed)
            << testing::PrintToString(args);
        EXPECT_NE(err.str().find("gebruik: fiche28110-convert [--strikt] INVOERBESTAND.xlsx"), std::string::npos)
            << testing::PrintToString(args);
    }
    EXPECT_TRUE(recorder.boxes.empty()) << "a refused command line runs nothing";
}

// Every path of a run from the chosen one, as the boxes, the log and stdout show it. A
// chosen path with "/" between folders keeps them in the paths made from it (the file layer
// shows those as they are), on Windows too.
TEST(Paths, AllFromTheChosenInput) {
    // Only the last extension is dropped: "lonen.2023.xlsx" gives "lonen.2023.xml". A bare file
    // name has "." as its folder, but the paths made from it get no "./" in front. The extension
    // is not judged here, so ".xls" gets its paths as well.
    const struct {
        const char* input;
        const char* folder;
        const char* extension;
        const char* xml;
        const char* print_workbook;
        const char* print_template;
    } cases[] = {
        {"C:/data/lonen.xlsx", "C:/data", ".xlsx", "C:/data/lonen.xml", "C:/data/lonen_GEN_PRINT.xlsx",
         "C:/data/28110_GEN_PRINT.xlsx"},
        {"D:/Loonadministratie/fiches 2023.xls", "D:/Loonadministratie", ".xls", "D:/Loonadministratie/fiches 2023.xml",
         "D:/Loonadministratie/fiches 2023_GEN_PRINT.xlsx", "D:/Loonadministratie/28110_GEN_PRINT.xlsx"},
        {"/lonen.xlsx", "/", ".xlsx", "/lonen.xml", "/lonen_GEN_PRINT.xlsx", "/28110_GEN_PRINT.xlsx"},
        {"/data/lonen.2023.xlsx", "/data", ".xlsx", "/data/lonen.2023.xml", "/data/lonen.2023_GEN_PRINT.xlsx",
         "/data/28110_GEN_PRINT.xlsx"},
        {"C:/data.d/lonen", "C:/data.d", "", "C:/data.d/lonen.xml", "C:/data.d/lonen_GEN_PRINT.xlsx",
         "C:/data.d/28110_GEN_PRINT.xlsx"},
        // Leading dots start no extension.
        {"C:/data/.xlsx", "C:/data", "", "C:/data/.xlsx.xml", "C:/data/.xlsx_GEN_PRINT.xlsx",
         "C:/data/28110_GEN_PRINT.xlsx"},
        {"C:/data/..xlsx", "C:/data", "", "C:/data/..xlsx.xml", "C:/data/..xlsx_GEN_PRINT.xlsx",
         "C:/data/28110_GEN_PRINT.xlsx"},
        {"C:/Lönen été/fiches été.xlsx", "C:/Lönen été", ".xlsx", "C:/Lönen été/fiches été.xml",
         "C:/Lönen été/fiches été_GEN_PRINT.xlsx", "C:/Lönen été/28110_GEN_PRINT.xlsx"},
        {"lonen.xlsx", ".", ".xlsx", "lonen.xml", "lonen_GEN_PRINT.xlsx", "28110_GEN_PRINT.xlsx"},
#ifdef _WIN32
        {"C:/lonen.xlsx", "C:/", ".xlsx", "C:/lonen.xml", "C:/lonen_GEN_PRINT.xlsx", "C:/28110_GEN_PRINT.xlsx"},
        // As Windows writes them: shown with "/" all the same.
        {"C:\\data\\lonen.xlsx", "C:/data", ".xlsx", "C:/data/lonen.xml", "C:/data/lonen_GEN_PRINT.xlsx",
         "C:/data/28110_GEN_PRINT.xlsx"},
        {"\\\\server\\share\\lonen.xlsx", "//server/share", ".xlsx", "//server/share/lonen.xml",
         "//server/share/lonen_GEN_PRINT.xlsx", "//server/share/28110_GEN_PRINT.xlsx"},
#else
        // Elsewhere a backslash is part of a name.
        {"/data/a\\b.xlsx", "/data", ".xlsx", "/data/a\\b.xml", "/data/a\\b_GEN_PRINT.xlsx",
         "/data/28110_GEN_PRINT.xlsx"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // The names in the table have accents, and on Windows a path made straight from a char
        // string would be read in the system code page.
        const fs::path input = files::from_text(c.input);
        const app::Paths paths = app::paths_of(input);
        // A path typed with backslashes is compared in its generic form alone; for the others the
        // plain text must show the same "/" too.
        const bool given_with_slashes = std::string_view(c.input).find('\\') == std::string_view::npos;
        const auto expect_shows = [&](const fs::path& path, std::string_view shown) {
            EXPECT_EQ(files::generic_text(path), shown);
            if (given_with_slashes) {
                EXPECT_EQ(files::text(path), shown);
            }
        };
        expect_shows(paths.folder, c.folder);
        // Not the same as std::filesystem::path::extension(), which gives ".xlsx" for "..xlsx",
        // where this table expects none.
        EXPECT_EQ(files::text(app::extension_of(input)), c.extension);
        // The path of the declaration depends on the writer of an income year as well as on the
        // input; the first year in the list stands for them here.
        expect_shows(app::declaration_path_of(input, output::writer_of(fields::income_years.front())), c.xml);
        expect_shows(paths.print_workbook, c.print_workbook);
        expect_shows(paths.print_template, c.print_template);
    }
}

}  // namespace
