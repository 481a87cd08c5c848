// Reading the general data and the fiche rows from small workbooks built here.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/fiche_row.h"
#include "input/general_data.h"
#include "tests/support/sheet_rows.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"
#include "xlsx/workbook.h"

namespace {

namespace fs = std::filesystem;
using input::CellValue;

// No t attribute, so the cell holds a number. The value goes in as written: "1.5" and "2023" give
// a fraction and a whole number.
std::string number_cell(const std::string& ref, const std::string& value) {
    return "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
}
// The value is pasted in without escaping, so a caller writes XML entities itself: "Bakkerij &amp;
// Co" in C9 must read back as "Bakkerij & Co".
std::string text_cell(const std::string& ref, const std::string& value) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
}
// The cells carry their own references, and nothing here checks them against the number. A caller
// keeps the two in step, as in row(4, number_cell("A4", ...)).
std::string row(int number, const std::string& cells) {
    return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

// Opens a workbook made of the given sheets, in a folder removed with the fixture.
class SheetsTest : public ::testing::Test {
protected:
    std::optional<xlsx::Workbook> open(const std::vector<std::string>& sheets) {
        // The counter gives each workbook of a test its own file name, so a second open() does not
        // write over a file that an earlier workbook may still be reading.
        const fs::path path = folder_ / ("werkmap" + std::to_string(++count_) + ".xlsx");
        fixture::write_zip(path, fixture::workbook_parts(sheets));
        xlsx::Error error;
        auto workbook = xlsx::Workbook::open(path, error);
        EXPECT_TRUE(workbook.has_value()) << error;
        // A failed open is recorded above but still returned as an empty optional, so the caller
        // must test it before use.
        return workbook;
    }

    // The rows FicheRows hands out, as row number and value texts.
    std::vector<std::pair<std::uint32_t, std::vector<std::string>>> fiche_rows(
        const std::vector<std::string>& sheets) {
        // A failure also comes back as an empty list. The EXPECT calls mark the test as failed, so
        // a test that expects no rows cannot pass on a workbook that did not open.
        std::vector<std::pair<std::uint32_t, std::vector<std::string>>> result;
        auto workbook = open(sheets);
        if (!workbook) return result;
        input::ReadError error;
        auto rows = input::FicheRows::open(*workbook, input::maxcols, error);
        EXPECT_TRUE(rows.has_value()) << error;
        if (!rows) return result;
        // One row object serves the whole loop. ReusedRowTakesNothingFromTheRowBefore depends on
        // this: values left over from an earlier row would show up in the next one.
        input::FicheRow row;
        while (rows->next(row)) {
            std::vector<std::string> texts;
            // Comparing texts keeps the expectations short: an empty cell becomes "None" and the
            // number 10 becomes "10".
            for (const CellValue& value : row.values) texts.push_back(input::value_text(value));
            result.emplace_back(row.rijnr, texts);
        }
        // next() returns false at the end of the rows and also on a read error, so the error has
        // to be looked at after the loop.
        EXPECT_EQ(rows->error(), input::ReadError{});
        return result;
    }

    // Declared before folder_, which is initialised from it; members are initialised in the order
    // of their declaration.
    const fixture::TempFolder temp_{"input_sheets"};
    const fs::path folder_ = temp_.path();
    int count_ = 0;
};

TEST_F(SheetsTest, GeneralDataComesFromColumnCOfTheListedRows) {
    // Several cells are decoys: C1, B3, D3, C6 and C26 lie beside or between the cells that are
    // read, and their values must not turn up in a field.
    const std::string general =
        row(1, text_cell("C1", "titel")) +
        row(3, text_cell("B3", "label") + number_cell("C3", "2023") + number_cell("D3", "9")) +
        row(4, text_cell("C4", "BELCOTAX")) +
        row(5, number_cell("C5", "1")) +
        row(6, text_cell("C6", "niet gelezen")) +
        row(9, text_cell("C9", "Bakkerij &amp; Co")) +
        row(10, text_cell("C10", "Kerkstraat 12")) +
        row(11, number_cell("C11", "2000")) +
        row(12, text_cell("C12", "Antwerpen")) +
        row(13, text_cell("C13", "03 234 56 78")) +
        row(14, text_cell("C14", "0412345678")) +
        row(19, text_cell("C19", "Dienst Lonen")) +
        row(20, text_cell("C20", "lonen@bakkerij.be")) +
        row(25, number_cell("C25", "1.5")) +
        row(26, text_cell("C26", "voorbij rij 25"));
    auto workbook = open({general, ""});
    ASSERT_TRUE(workbook);
    input::GeneralData data;
    // C21 is missing from the sheet, so this old value must be replaced by an empty one and read
    // as "None" below.
    data.v0030_nationaalnummer = CellValue{std::string{"van een vorige keer"}};
    // The creation date does not come from the sheet; reading must leave what the caller has put
    // there.
    data.v0011_aanmaakdatum = "15-02-2024";
    xlsx::Error error;
    ASSERT_TRUE(input::read_general_data(*workbook, data, error)) << error;

    const struct {
        CellValue input::GeneralData::*member;
        const char* text;
    } expected[] = {
        {&input::GeneralData::v0002_inkomstenjaar, "2023"},
        {&input::GeneralData::v0010_bestandtype, "BELCOTAX"},
        {&input::GeneralData::v0012_sequentieelnr, "1"},
        {&input::GeneralData::v0014_naam, "Bakkerij & Co"},
        {&input::GeneralData::v0015_adres, "Kerkstraat 12"},
        {&input::GeneralData::v0016_postcode, "2000"},
        {&input::GeneralData::v0017_gemeente, "Antwerpen"},
        {&input::GeneralData::v0018_telefoonnummer, "03 234 56 78"},
        {&input::GeneralData::v0024_nationaalnr, "0412345678"},
        {&input::GeneralData::v0021_contactpersoon, "Dienst Lonen"},
        {&input::GeneralData::v0023_emailadres, "lonen@bakkerij.be"},
        {&input::GeneralData::v0030_nationaalnummer, "None"},  // C21 not in the sheet
        {&input::GeneralData::a1007_division, "1.5"},
    };
    // The member pointer picks the field, and the expected text labels a failure.
    for (const auto& e : expected) EXPECT_EQ(input::value_text(data.*e.member), e.text) << e.text;
    EXPECT_EQ(data.v0011_aanmaakdatum, "15-02-2024");
}

TEST_F(SheetsTest, WorkbookWithoutSheetsGivesAnError) {
    // A workbook with no sheets still opens. The error comes when a sheet is asked for, and it
    // names the index of that sheet.
    auto workbook = open({});
    ASSERT_TRUE(workbook);
    input::GeneralData data;
    xlsx::Error error;
    EXPECT_FALSE(input::read_general_data(*workbook, data, error));
    EXPECT_EQ(error, (xlsx::Error{.kind = xlsx::ErrorKind::no_such_sheet, .sheet = 0}));
    input::ReadError rows_error;
    EXPECT_FALSE(input::FicheRows::open(*workbook, input::maxcols, rows_error).has_value());
    EXPECT_EQ(rows_error.sheet, (xlsx::Error{.kind = xlsx::ErrorKind::no_such_sheet, .sheet = input::fiche_sheet_index}));
    // The error has a part for the sheet and a part for the copy. No copy was given here, so that
    // part must stay unset.
    EXPECT_FALSE(rows_error.copy);
}

TEST_F(SheetsTest, OneSheetHasNoFicheRows) {
    // The single sheet has a cell in row 4, where fiche rows begin. It must not be taken for the
    // fiche sheet, which is looked up by its index.
    auto workbook = open({row(4, text_cell("A4", "x"))});
    ASSERT_TRUE(workbook);
    input::ReadError error;
    EXPECT_FALSE(input::FicheRows::open(*workbook, input::maxcols, error).has_value());
    EXPECT_EQ(error.sheet, (xlsx::Error{.kind = xlsx::ErrorKind::no_such_sheet, .sheet = input::fiche_sheet_index}));
}

TEST_F(SheetsTest, FicheRowsRunFromRowFourToTheLastRowWithGapsAsEmptyRows) {
    const std::string fiche =
        row(1, text_cell("A1", "kop")) + row(3, text_cell("B3", "kop")) +
        row(4, number_cell("A4", "85010112345") + text_cell("B4", "Voorbeeld") +
                   number_cell("Y4", "10") + text_cell("AA4", "niet gelezen")) +
        row(6, text_cell("C6", "Marc")) +
        // Row 9 holds only a note far right and a styled cell: it still ends the range.
        row(9, text_cell("AB9", "notitie") + "<c r=\"D9\" s=\"0\"/>");
    // The third sheet also has a row 4; its text must not get into the result.
    const auto rows = fiche_rows({"", fiche, row(4, text_cell("A4", "derde blad"))});
    // Rows 4 to 9 make six. The header rows 1 and 3 fall before the range, and index i stands for
    // sheet row 4 + i.
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].first, 4 + i);

    std::vector<std::string> row4(input::maxcols, "None");
    row4[0] = "85010112345";
    row4[1] = "Voorbeeld";
    // Columns count from zero, so Y, the 25th letter, is index 24. The comparison covers the whole
    // row, so the text from AA4 would be noticed.
    row4[24] = "10";
    EXPECT_EQ(rows[0].second, row4);
    std::vector<std::string> row6(input::maxcols, "None");
    row6[2] = "Marc";
    EXPECT_EQ(rows[2].second, row6);
    const std::vector<std::string> empty(input::maxcols, "None");
    // Rows 5 and 7 are absent from the sheet, while row 9 exists without a value in the columns
    // read. Both cases must give the same empty row.
    EXPECT_EQ(rows[1].second, empty);
    EXPECT_EQ(rows[3].second, empty);
    EXPECT_EQ(rows[5].second, empty);
}

TEST_F(SheetsTest, FicheSheetWithNothingBelowRowThreeHasNoRows) {
    // Two ways to have no data: a sheet without rows, and one with header rows alone. Neither may
    // give an error, which fiche_rows checks.
    EXPECT_TRUE(fiche_rows({"", ""}).empty());
    EXPECT_TRUE(fiche_rows({"", row(2, text_cell("A2", "kop")) + row(3, text_cell("Y3", "kop"))})
                    .empty());
}

TEST_F(SheetsTest, ReusedRowTakesNothingFromTheRowBefore) {
    // Row 4 has a longer text in A and a value in B. Row 5 has a shorter A and no B, so both a
    // leftover tail and a leftover cell would be seen.
    const std::string fiche = row(4, text_cell("A4", "een lange tekst die blijft staan") +
                                         text_cell("B4", "b")) +
                              row(5, text_cell("A5", "kort"));
    const auto rows = fiche_rows({"", fiche});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].second[0], "kort");
    EXPECT_EQ(rows[1].second[1], "None");
}

}  // namespace
