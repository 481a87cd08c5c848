// Row and column numbers, rows that are and are not handed out, the packages of various
// writers (prefixes, strict namespaces, UTF-16, BOM, parts in other places), and sheets
// larger than one read chunk.
#include <gtest/gtest.h>

#include <utility>

#include "tests/xlsx/read_helper.h"

namespace {

using xlsx::CellValue;
using namespace xlsx_test;

using Cells = std::vector<std::pair<std::uint32_t, CellValue>>;
using Rows = std::vector<std::pair<std::uint32_t, Cells>>;

Rows plain(const std::vector<xlsx::Row>& rows) {
    Rows out;
    for (const xlsx::Row& row : rows) {
        Cells cells;
        for (const xlsx::Cell& cell : row.cells) cells.emplace_back(cell.column, cell.value);
        out.emplace_back(row.number, cells);
    }
    return out;
}

CellValue text(const char* t) { return CellValue(std::string(t)); }
CellValue integer(std::int64_t n) { return CellValue(n); }
const CellValue empty;

TEST(SheetLayout, RowAndColumnNumbersWithAndWithoutReferences) {
    const std::string sheet =
        R"(<row><c><v>1</v></c><c><v>2</v></c></row>)"                 // row 1, columns 1 and 2
        R"(<row r="3"><c r="C3"><v>3</v></c><c><v>4</v></c></row>)"    // a cell after C3 is D3
        R"(<row r="4"/>)"                                               // no cells: not handed out
        R"(<row r="5" spans="1:2" s="1" customFormat="1"></row>)"       // formatted but no cells
        R"(<row><c r="B6" s="1"/></row>)"                               // previous row + 1
        R"(<row><c r="B9"><v>5</v></c></row>)"                          // number from its cell
        R"(<row r="12"><c r="AB12" s="1"/></row>)";                     // a styled empty cell counts
    const SheetRead read = read_sheet(fixture::workbook_parts({sheet}, {}, styles_part({}, {0, 0})));
    ASSERT_EQ(read.error, xlsx::Error{});
    const Rows expected = {
        {1, {{1, integer(1)}, {2, integer(2)}}},
        {3, {{3, integer(3)}, {4, integer(4)}}},
        {6, {{2, empty}}},
        {9, {{2, integer(5)}}},
        {12, {{28, empty}}},
    };
    EXPECT_EQ(plain(read.rows), expected);
}

TEST(SheetLayout, RowBuffersAreReusedWithoutLeakingOldCells) {
    const std::string sheet = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>lang</t></is></c><c r="B1"><v>1</v></c>)"
                              R"(<c r="C1"><v>2</v></c></row><row r="2"><c r="A2"><v>7</v></c></row>)";
    fixture::Entries entries = fixture::workbook_parts({sheet});
    TempFolder folder;
    fixture::write_zip(folder.file("w.xlsx"), entries);
    xlsx::Error error;
    auto workbook = xlsx::Workbook::open(folder.file("w.xlsx"), error);
    ASSERT_TRUE(workbook) << error;
    auto stream = workbook->stream_sheet(0, error);
    ASSERT_TRUE(stream) << error;
    xlsx::Row row;
    ASSERT_TRUE(stream->next(row));
    EXPECT_EQ(row.cells.size(), 3u);
    ASSERT_TRUE(stream->next(row));
    EXPECT_EQ(plain({row}), (Rows{{2, {{1, integer(7)}}}}));
    EXPECT_FALSE(stream->next(row));
    EXPECT_EQ(stream->error(), xlsx::Error{});
    EXPECT_FALSE(stream->next(row));
}

const std::string main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

TEST(SheetLayout, PrefixedElementNames) {
    fixture::Entries entries = fixture::workbook_parts({""}, shared_strings_part({"<t>x</t>"}));
    set_part(entries, "xl/worksheets/sheet1.xml",
             "<x:worksheet xmlns:x=\"" + main_ns + "\"><x:sheetData>"
             R"(<x:row r="2"><x:c r="A2" t="s"><x:v>0</x:v></x:c><x:c r="B2"><x:f>A2</x:f><x:v>0</x:v></x:c></x:row>)"
             "</x:sheetData></x:worksheet>");
    set_part(entries, "xl/sharedStrings.xml",
             "<x:sst xmlns:x=\"" + main_ns + "\"><x:si><x:r><x:t>ge</x:t></x:r><x:r><x:t>deeld</x:t></x:r></x:si></x:sst>");
    const SheetRead read = read_sheet(entries);
    ASSERT_EQ(read.error, xlsx::Error{});
    EXPECT_EQ(plain(read.rows), (Rows{{2, {{1, text("gedeeld")}, {2, text("=A2")}}}}));
}

TEST(SheetLayout, StrictNamespaces) {
    fixture::Entries entries = fixture::workbook_parts({R"(<row r="1"><c r="A1" t="s" s="1"><v>0</v></c>)"
                                                        R"(<c r="B1" s="1"><v>44931</v></c></row>)"},
                                                       shared_strings_part({"<t>strikt</t>"}), styles_part({}, {0, 14}));
    for (auto& [name, content] : entries) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{main_ns, "http://purl.oclc.org/ooxml/spreadsheetml/main"},
                                       {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                                        "http://purl.oclc.org/ooxml/officeDocument/relationships"}}) {
            for (auto at = content.find(from); at != std::string::npos; at = content.find(from, at + to.size()))
                content.replace(at, from.size(), to);
        }
    }
    const SheetRead read = read_sheet(entries);
    ASSERT_EQ(read.error, xlsx::Error{});
    EXPECT_EQ(plain(read.rows),
              (Rows{{1, {{1, text("strikt")}, {2, CellValue(xlsx::DateTime{2023, 1, 5, 0, 0, 0, 0, true})}}}}));
}

std::string utf16le_with_bom(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

TEST(SheetLayout, Utf16AndBomParts) {
    fixture::Entries entries = fixture::workbook_parts({""});
    set_part(entries, "xl/worksheets/sheet1.xml",
             utf16le_with_bom(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                              u"<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                              u"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Lo\u00EFc \u20AC</t></is></c></row>"
                              u"</sheetData></worksheet>"));
    edit_part(entries, "xl/workbook.xml", "<?xml", "\xEF\xBB\xBF<?xml");
    const SheetRead read = read_sheet(entries);
    ASSERT_EQ(read.error, xlsx::Error{});
    EXPECT_EQ(plain(read.rows), (Rows{{1, {{1, text("Lo\xC3\xAF" "c \xE2\x82\xAC")}}}}));
}

TEST(SheetLayout, TextIsKeptExactly) {
    const std::string sheet =
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>  twee spaties  </t></is></c>)"
        R"(<c r="B1" t="inlineStr"><is><t xml:space="preserve">	tab</t></is></c>)"
        R"(<c r="C1" t="inlineStr"><is><t>a&#10;b&amp;&lt;c&gt;</t></is></c>)"
        "<c r=\"D1\" t=\"inlineStr\"><is><t>regel 1\r\nregel 2</t></is></c></row>";
    const SheetRead read = read_sheet(fixture::workbook_parts({sheet}));
    ASSERT_EQ(read.error, xlsx::Error{});
    EXPECT_EQ(plain(read.rows), (Rows{{1,
                                       {{1, text("  twee spaties  ")},
                                        {2, text("\ttab")},
                                        {3, text("a\nb&<c>")},
                                        {4, text("regel 1\nregel 2")}}}}));
}

TEST(SheetLayout, SheetOrderComesFromTheWorkbookNotThePartNames) {
    fixture::Entries entries = fixture::workbook_parts({R"(<row r="1"><c r="A1"><v>1</v></c></row>)",
                                                        R"(<row r="1"><c r="A1"><v>2</v></c></row>)"});
    // The first sheet of the workbook is stored as sheet2.xml, the second as sheet1.xml
    // (written as an absolute target), and a chart sheet sits between them.
    edit_part(entries, "xl/_rels/workbook.xml.rels", "Target=\"worksheets/sheet1.xml\"", "Target=\"@1\"");
    edit_part(entries, "xl/_rels/workbook.xml.rels", "Target=\"worksheets/sheet2.xml\"", "Target=\"worksheets/sheet1.xml\"");
    edit_part(entries, "xl/_rels/workbook.xml.rels", "Target=\"@1\"", "Target=\"/xl/worksheets/sheet2.xml\"");
    edit_part(entries, "xl/_rels/workbook.xml.rels", "</Relationships>",
              R"(<Relationship Id="rIdG" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/></Relationships>)");
    edit_part(entries, "xl/workbook.xml", "<sheet name=\"Blad2\"", R"(<sheet name="Grafiek" sheetId="9" r:id="rIdG"/><sheet name="Blad2")");
    entries.emplace_back("xl/chartsheets/sheet1.xml", "<chartsheet/>");

    TempFolder folder;
    fixture::write_zip(folder.file("w.xlsx"), entries);
    xlsx::Error error;
    auto workbook = xlsx::Workbook::open(folder.file("w.xlsx"), error);
    ASSERT_TRUE(workbook) << error;
    ASSERT_EQ(workbook->sheet_count(), 2u);
    EXPECT_EQ(workbook->sheet_part(0), "xl/worksheets/sheet2.xml");
    EXPECT_EQ(workbook->sheet_part(1), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(read_sheet(entries, 0).rows.at(0).cells.at(0).value, integer(2));
    EXPECT_EQ(read_sheet(entries, 1).rows.at(0).cells.at(0).value, integer(1));
}

TEST(SheetLayout, PartsAreFoundThroughRelationshipsWhereverTheyAre) {
    fixture::Entries entries = fixture::workbook_parts({R"(<row r="1"><c r="A1" t="s" s="1"><v>0</v></c></row>)"},
                                                       shared_strings_part({"<t>elders</t>"}), styles_part({}, {0, 0}));
    for (auto& [name, content] : entries)
        if (name.rfind("xl/", 0) == 0) name = "boek/" + name.substr(3);
    edit_part(entries, "_rels/.rels", "Target=\"xl/workbook.xml\"", "Target=\"/boek/werkmap.xml\"");
    for (auto& [name, content] : entries) {
        if (name == "boek/workbook.xml") name = "boek/werkmap.xml";
        if (name == "boek/_rels/workbook.xml.rels") name = "boek/_rels/werkmap.xml.rels";
    }
    const SheetRead read = read_sheet(entries);
    ASSERT_EQ(read.error, xlsx::Error{});
    EXPECT_EQ(plain(read.rows), (Rows{{1, {{1, text("elders")}}}}));
}

TEST(SheetLayout, WithoutPackageRelationshipsTheUsualWorkbookPartIsTaken) {
    fixture::Entries entries = fixture::workbook_parts({R"(<row r="1"><c r="A1"><v>1</v></c></row>)"});
    std::erase_if(entries, [](const auto& entry) { return entry.first == "_rels/.rels"; });
    const SheetRead read = read_sheet(entries);
    ASSERT_EQ(read.error, xlsx::Error{});
    EXPECT_EQ(read.rows.size(), 1u);
}

// Far more than one 64 KiB chunk, so rows, cells and texts are cut at chunk borders; the
// last row is the last one a sheet can have.
TEST(SheetLayout, LargeSheetStreamsEveryRowAndCanBeReadAgain) {
    constexpr std::uint32_t count = 40000;
    std::string sheet;
    for (std::uint32_t r = 1; r <= count; ++r) {
        const std::string n = std::to_string(r);
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                 "\" t=\"inlineStr\"><is><t>naam " + n + "</t></is></c><c r=\"Y" + n + "\" t=\"s\"><v>" +
                 std::to_string(r % 3) + "</v></c></row>";
    }
    sheet += R"(<row r="1048576"><c r="XFD1048576"><v>-1</v></c></row>)";
    const fixture::Entries entries =
        fixture::workbook_parts({sheet}, shared_strings_part({"<t>nul</t>", "<t>een</t>", "<t>twee</t>"}));
    TempFolder folder;
    fixture::write_zip(folder.file("groot.xlsx"), entries);
    xlsx::Error error;
    auto workbook = xlsx::Workbook::open(folder.file("groot.xlsx"), error);
    ASSERT_TRUE(workbook) << error;
    const char* names[] = {"nul", "een", "twee"};
    for (int pass = 0; pass < 2; ++pass) {
        auto stream = workbook->stream_sheet(0, error);
        ASSERT_TRUE(stream) << error;
        xlsx::Row row;
        std::uint32_t seen = 0;
        while (stream->next(row) && row.number <= count) {
            ++seen;
            ASSERT_EQ(row.number, seen);
            ASSERT_EQ(plain({row}), (Rows{{seen,
                                           {{1, integer(seen)},
                                            {2, text(("naam " + std::to_string(seen)).c_str())},
                                            {25, text(names[seen % 3])}}}}));
        }
        EXPECT_EQ(seen, count);
        EXPECT_EQ(plain({row}), (Rows{{1048576, {{16384, integer(-1)}}}}));
        EXPECT_FALSE(stream->next(row));
        EXPECT_EQ(stream->error(), xlsx::Error{});
    }
}

}  // namespace
