// The caps on what a package may list: at them a workbook opens whole; one
// more and it is refused with the part named. The counts are far above any real workbook,
// so these packages are the hostile ones.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/sheet_rows.h"
#include "tests/xlsx/read_helper.h"
#include "xlsx/limits.h"

namespace {

using namespace xlsx_test;

const std::string rel_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A one-sheet package whose workbook lists `sheets` sheets, all naming the last of
// `relationships` relationships, which is the worksheet: each sheet's lookup has to pass
// every other relationship unless it is made by id.
fixture::Entries many_sheets(std::size_t sheets, std::size_t relationships) {
    fixture::Entries entries = fixture::workbook_parts({R"(<row r="1"><c r="A1"><v>1</v></c></row>)"});
    std::string list, rels;
    for (std::size_t i = 0; i < sheets; ++i) list += "<sheet name=\"B" + std::to_string(i) + "\" r:id=\"last\"/>";
    for (std::size_t i = 1; i < relationships; ++i)
        rels += "<Relationship Id=\"r" + std::to_string(i) + "\" Type=\"" + rel_type + "customXml\" Target=\"x.xml\"/>";
    rels += "<Relationship Id=\"last\" Type=\"" + rel_type + "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    edit_part(entries, "xl/workbook.xml", R"(<sheet name="Blad1" sheetId="1" r:id="rId1"/>)", list);
    const std::string& old_rels = part(entries, "xl/_rels/workbook.xml.rels");
    set_part(entries, "xl/_rels/workbook.xml.rels",
             old_rels.substr(0, old_rels.find("<Relationship ")) + rels + "</Relationships>");
    return entries;
}

// `count` elements, each with its own number, so that the part does not compress like a
// bomb: "<xf numFmtId=\"0\"/>", "<xf numFmtId=\"1\"/>", ...
std::string numbered(std::string_view before, std::string_view after, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out.append(before).append(std::to_string(i)).append(after);
    return out;
}

// Letters that do not repeat in a pattern, so that a long text compresses like real text
// and not like a bomb.
std::string letters(std::size_t count) {
    std::string out(count, 'a');
    std::uint32_t state = 12345;
    for (char& c : out) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    return out;
}

// Streams the first sheet through, keeping no row; the error it ends with.
xlsx::Error stream_error(const fixture::Entries& entries) {
    TempFolder folder;
    fixture::write_zip(folder.file("w.xlsx"), entries);
    return fixture::stream_rows(folder.file("w.xlsx"), 0, [](const xlsx::Row&) {}).error;
}

// Cells A.. of one row that all hold shared string 0.
std::string shared_string_cells(std::uint32_t row, std::size_t count) {
    std::string cells = "<row r=\"" + std::to_string(row) + "\">";
    for (std::size_t i = 0; i < count; ++i) cells += "<c t=\"s\"><v>0</v></c>";
    return cells + "</row>";
}

// Opens the package, which must open with all its sheets.
void expect_opens(const fixture::Entries& entries, std::size_t sheets) {
    TempFolder folder;
    fixture::write_zip(folder.file("w.xlsx"), entries);
    xlsx::Error error;
    const std::optional<xlsx::Workbook> workbook = xlsx::Workbook::open(folder.file("w.xlsx"), error);
    ASSERT_TRUE(workbook) << error;
    EXPECT_EQ(workbook->sheet_count(), sheets);
}

// Speed at the caps is the benchmark's business; here only that a workbook at both caps
// still opens whole.
TEST(PackageCaps, AWorkbookAtTheCapsOpensWithItsSheets) {
    expect_opens(many_sheets(xlsx::limits::sheet_count, xlsx::limits::relationships_per_part),
                 xlsx::limits::sheet_count);
}

TEST(PackageCaps, OneMoreIsRefusedNamingThePart) {
    const struct {
        const char* what;
        std::function<fixture::Entries()> make;
        xlsx::Error refusal;
    } cases[] = {
        {"sheets", [] { return many_sheets(xlsx::limits::sheet_count + 1, 2); },
         xlsx::damaged_part("xl/workbook.xml", xlsx::Damage::too_many_sheets)},
        {"relationships", [] { return many_sheets(1, xlsx::limits::relationships_per_part + 1); },
         xlsx::damaged_part("xl/_rels/workbook.xml.rels", xlsx::Damage::too_many_relationships)},
        {"cell formats",
         [] {
             return fixture::workbook_parts(
                 {""}, {}, "<styleSheet><cellXfs>" + numbered("<xf numFmtId=\"", "\"/>", xlsx::limits::cell_formats + 1) +
                           "</cellXfs></styleSheet>");
         },
         xlsx::damaged_part("xl/styles.xml", xlsx::Damage::too_many_cell_formats)},
        {"number formats",
         [] {
             return fixture::workbook_parts(
                 {""}, {},
                 "<styleSheet><numFmts>" +
                     numbered(R"(<numFmt formatCode="0" numFmtId=")", R"("/>)", xlsx::limits::number_formats + 1) +
                     "</numFmts></styleSheet>");
         },
         xlsx::damaged_part("xl/styles.xml", xlsx::Damage::too_many_number_formats)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(open_error(c.make()), c.refusal);
    }
}

// Text that one row or one sheet multiplies out of a little file.
TEST(SheetCaps, MultipliedTextStopsTheSheet) {
    const std::size_t long_text = 1000 * 1000;  // below the cap on one cell's text
    const std::string long_string = shared_strings_part({"<t>" + letters(long_text) + "</t>"});
    const auto cells_per_row = xlsx::limits::row_text_bytes / long_text;  // just fits in a row
    std::string full_rows;
    for (std::uint32_t r = 1; r <= xlsx::limits::sheet_text_bytes / (cells_per_row * long_text) + 1; ++r)
        full_rows += shared_string_cells(r, cells_per_row);
    std::string formulas, masters;
    for (std::size_t i = 0; i <= xlsx::limits::shared_formula_count; ++i) {
        if (i % 1000 == 0) formulas += (i == 0 ? "<row>" : "</row><row>");
        formulas += "<c><f t=\"shared\" si=\"" + std::to_string(i) + "\">A1</f></c>";
    }
    formulas += "</row>";
    for (std::size_t i = 0; i <= xlsx::limits::shared_formula_bytes / long_text; ++i)
        masters += "<row><c><f t=\"shared\" si=\"" + std::to_string(i) + "\">" + letters(long_text) + "</f></c></row>";

    const struct {
        const char* what;
        std::string sheet;
        std::string strings;
        xlsx::Damage damage;
    } cases[] = {
        {"a row of copies of a long shared string", shared_string_cells(1, cells_per_row + 1), long_string,
         xlsx::Damage::row_text_too_large},
        {"a sheet of such rows", full_rows, long_string, xlsx::Damage::sheet_text_too_large},
        {"too many shared formulas", formulas, "", xlsx::Damage::too_many_shared_formulas},
        {"too much shared formula text", masters, "", xlsx::Damage::too_much_formula_text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const xlsx::Error error = stream_error(fixture::workbook_parts({c.sheet}, c.strings));
        EXPECT_EQ(error.kind, xlsx::ErrorKind::sheet_damaged) << error;
        EXPECT_EQ(error.damage, c.damage) << error;
    }
}

TEST(SheetCaps, ASharedStringIsNoLongerThanACellsText) {
    const std::string strings = shared_strings_part({"<t>" + letters(xlsx::limits::cell_text_bytes + 1) + "</t>"});
    EXPECT_EQ(open_error(fixture::workbook_parts({""}, strings)),
              xlsx::damaged_part("xl/sharedStrings.xml", xlsx::Damage::text_too_long));
}

}  // namespace
