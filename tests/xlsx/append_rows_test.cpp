// Appending rows to a copy of a print template: where the rows go, what they look like as
// sheet XML, that nothing else in the package changes, and how failures leave the disk.
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/sheet_rows.h"
#include "tests/support/temp_folder.h"
#include "files/files.h"
#include "tests/support/zip_fixture.h"
#include "xlsx/append_cells.h"
#include "xlsx/references.h"
#include "xlsx/append_rows.h"
#include "xlsx/limits.h"
#include "xlsx/workbook.h"

namespace fs = std::filesystem;
using xlsx::CellValue;
using xlsx::DateTime;
using xlsx::RowAppender;

namespace {

// The appender's temporary files, named here as the test's own.
const xlsx::TemporaryNames names{.rows_prefix = "~proef-rijen-", .package_prefix = "~proef-werkboek-"};

const std::string main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The declaration that raw sheets and their expected results both start with, since the appender
// must hand the template's own markup back unchanged.
const std::string xml_decl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// One entry of a package as stored: name, method, CRC and the compressed bytes.
struct StoredEntry {
    // Comparing these fields between two packages shows whether an entry was copied as it stood.
    // Unpacked text would not do: the same text packed again can give other bytes.
    std::string name;
    std::int32_t method = 0;
    std::uint32_t crc = 0;
    std::string raw;
};

// Reads the entries in the order of the package's directory, so that two packages can be compared
// index by index.
std::vector<StoredEntry> stored_entries(const fs::path& path) {
    int err = 0;
    zip_t* za = zip_open(files::library_path(path).c_str(), ZIP_RDONLY, &err);
    EXPECT_NE(za, nullptr) << path;
    std::vector<StoredEntry> entries;
    // EXPECT_NE records the failure but goes on, and ASSERT cannot be used in a function that
    // returns a value. The empty list then fails the size comparison in the caller.
    if (!za) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        StoredEntry e{st.name, st.comp_method, st.crc, std::string(st.comp_size, '\0')};
        // ZIP_FL_COMPRESSED gives the bytes as packed, without inflating them. That is why the
        // buffer has the compressed size.
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED);
        EXPECT_EQ(zip_fread(f, e.raw.data(), e.raw.size()), static_cast<zip_int64_t>(e.raw.size()));
        zip_fclose(f);
        entries.push_back(std::move(e));
    }
    // Closes the archive without writing to it.
    zip_discard(za);
    return entries;
}

// The unpacked text of one entry. A missing package or entry gives a marker text instead, which
// shows up plainly in a failed comparison.
std::string entry_text(const fs::path& path, const std::string& name) {
    int err = 0;
    zip_t* za = zip_open(files::library_path(path).c_str(), ZIP_RDONLY, &err);
    if (!za) return "<no zip>";
    std::string text;
    // Flags 0, unlike in stored_entries: here libzip inflates the data.
    if (zip_file_t* f = zip_fopen(za, name.c_str(), 0)) {
        char buffer[4096];
        zip_int64_t got;
        while ((got = zip_fread(f, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
        zip_fclose(f);
    } else {
        text = "<no entry>";
    }
    zip_discard(za);
    return text;
}

// Sorted, as the directory iterator promises no order. Comparing the whole listing brings a
// forgotten temporary file to light, whatever its name.
std::vector<std::string> folder_listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Builds the text cell the appender is expected to write. The text must come in already escaped
// for XML, and p is the namespace prefix with its colon, such as "x:", or empty.
std::string text_cell(const std::string& ref, const std::string& text, const std::string& p = "") {
    // xml:space is expected only for a blank at the start or the end: " a" gets it, "a b" does
    // not.
    const bool blank_end = !text.empty() && (std::string(" \t\n\r").find(text.front()) != std::string::npos ||
                                             std::string(" \t\n\r").find(text.back()) != std::string::npos);
    return "<" + p + "c r=\"" + ref + "\" t=\"inlineStr\"><" + p + "is><" + p + "t" +
           (blank_end ? " xml:space=\"preserve\"" : "") + ">" + text +
           "</" + p + "t></" + p + "is></" + p + "c>";
}

// A number cell has no t attribute. The digits are passed as text so that a test fixes the exact
// notation, for instance 1e+16.
std::string number_cell(const std::string& ref, const std::string& digits, const std::string& p = "") {
    return "<" + p + "c r=\"" + ref + "\"><" + p + "v>" + digits + "</" + p + "v></" + p + "c>";
}

// A 1x1 grey PNG, written out byte for byte so the test needs no image file.
const unsigned char tiny_png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00,
    0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x68, 0x00, 0x00, 0x00, 0x82, 0x00, 0x81,
    0x77, 0xcd, 0x72, 0xb6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A template as a clerk makes one: a header row, column widths, a logo, a second sheet.
void write_styled_template(const fs::path& path) {
    lxw_workbook* wb = workbook_new(files::library_path(path).c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Print");
    // The writer library counts rows and columns from 0, so 0 to 2 are the columns A to C.
    worksheet_set_column(ws, 0, 2, 24.5, nullptr);
    worksheet_write_string(ws, 0, 0, "Naam werkgever", nullptr);
    worksheet_write_string(ws, 0, 1, "Adres", nullptr);
    worksheet_write_string(ws, 0, 2, "Postcode", nullptr);
    // Puts an image part in the package, by which the copying of binary entries can be judged.
    worksheet_insert_image_buffer(ws, 5, 5, tiny_png, sizeof tiny_png);
    lxw_worksheet* second = workbook_add_worksheet(wb, "Notities");
    // Row 3 and column 1 from 0 are cell B4. The test that reads this sheet back therefore expects
    // row number 4.
    worksheet_write_number(second, 3, 1, 42.5, nullptr);
    // ASSERT in a helper leaves the helper only. The test that called it goes on.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Each test runs in a temporary folder of its own, holding the template, the output and the
// appender's temporary files, so a folder listing shows exactly what one test left behind.
class AppendRows : public ::testing::Test {
protected:
    // Builds a raw-XML template whose first sheet part is `sheet_xml`.
    fs::path raw_template(const std::string& sheet_xml) {
        // The first entry is the part of the first sheet. Its content is replaced whole, so that a
        // test controls the declaration, the namespace and even the encoding. A second sheet goes
        // along with it.
        fixture::Entries entries = fixture::workbook_parts({"", "<row r=\"1\"><c r=\"A1\"><v>7</v></c></row>"});
        entries[0].second = sheet_xml;
        const fs::path path = folder / "28110_GEN_PRINT.xlsx";
        fixture::write_zip(path, entries);
        return path;
    }

    // Opens `template_path`, appends `rows`, saves to out.xlsx and gives the new first sheet.
    std::string append_and_save(const fs::path& template_path, const std::vector<std::vector<CellValue>>& rows,
                                const std::string& sheet_part = "xl/worksheets/sheet1.xml") {
        xlsx::Error error;
        auto appender = RowAppender::open(template_path, folder, names, error);
        EXPECT_TRUE(appender.has_value()) << error;
        // Without an appender there is nothing to append to. The empty text returned makes the
        // caller's comparison fail too.
        if (!appender) return {};
        for (const auto& row : rows) EXPECT_TRUE(appender->append(row));
        EXPECT_TRUE(appender->save(folder / "out.xlsx", error)) << error;
        // Read back from the saved package, not from the appender, so the result has gone through
        // the whole route of open, append and save.
        return entry_text(folder / "out.xlsx", sheet_part);
    }

    // The order of these two members matters: folder is initialised from temp, and members are
    // built in the order of their declaration.
    const fixture::TempFolder temp{"append"};
    const fs::path folder = temp.path();
};

TEST_F(AppendRows, NewRowsGoBelowTheHeaderAndEveryOtherEntryIsCopiedAsStored) {
    const fs::path template_path = folder / "28110_GEN_PRINT.xlsx";
    write_styled_template(template_path);
    // Taken before the appender opens the template, for the check further on that the template's
    // bytes have not changed.
    const std::string template_bytes = fixture::read_file(template_path);

    // 34 values reach column AH (26 + 8). Those left as empty strings give no cell, nor does the
    // monostate, so the row holds six cells: A, B, C, D, G and AH.
    std::vector<CellValue> first(34, std::string());
    first[0] = std::string("Bakkerij & Zn <BV>");
    first[1] = std::int64_t{2000};
    first[2] = 1234.56;
    first[3] = true;
    first[5] = std::monostate{};
    // A date and time is written as text in the form 2023-01-05 13:04:05, not as a serial number
    // with a style.
    first[6] = DateTime{2023, 1, 5, 13, 4, 5, 0, true};
    first[33] = std::string("laatste");
    const std::vector<CellValue> second{std::int64_t{-17}, 0.1};
    const std::string sheet = append_and_save(template_path, {first, second});

    // The part is the template's own, with the range widened and the rows put in.
    std::string expected = entry_text(template_path, "xl/worksheets/sheet1.xml");
    const std::string old_dimension = "<dimension ref=\"A1:C1\"/>";
    // The replacement below needs this text to be there: replace throws when find has returned
    // npos.
    ASSERT_NE(expected.find(old_dimension), std::string::npos) << expected;
    // The old range A1:C1 grows to the last column used, AH, and to row 3, the second new row.
    expected.replace(expected.find(old_dimension), old_dimension.size(), "<dimension ref=\"A1:AH3\"/>");
    // The new rows go directly before the end tag of sheetData. B2 and C2 hold the plain digits,
    // and the & and < of the name are escaped.
    expected.insert(expected.find("</sheetData>"),
                    "<row r=\"2\">" + text_cell("A2", "Bakkerij &amp; Zn &lt;BV&gt;") + number_cell("B2", "2000") +
                        number_cell("C2", "1234.56") + "<c r=\"D2\" t=\"b\"><v>1</v></c>" +
                        text_cell("G2", "2023-01-05 13:04:05") + text_cell("AH2", "laatste") + "</row>" +
                        "<row r=\"3\">" + number_cell("A3", "-17") + number_cell("B3", "0.1") + "</row>");
    EXPECT_EQ(sheet, expected);

    // Same entries in the same order; all but the first sheet byte for byte as stored.
    const auto before = stored_entries(template_path);
    const auto after = stored_entries(folder / "out.xlsx");
    ASSERT_EQ(before.size(), after.size());
    bool saw_image = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        saw_image = saw_image || before[i].name.find("media/image") != std::string::npos;
        // The one part that is written anew. Its text was compared as a whole above, so only the
        // way it is packed remains to be checked.
        if (before[i].name == "xl/worksheets/sheet1.xml") {
            EXPECT_EQ(after[i].method, ZIP_CM_DEFLATE);
            continue;
        }
        EXPECT_EQ(after[i].method, before[i].method) << before[i].name;
        EXPECT_EQ(after[i].crc, before[i].crc) << before[i].name;
        // Compared with == inside EXPECT_TRUE, so that a failure prints the entry name instead of
        // a screenful of binary data.
        EXPECT_TRUE(after[i].raw == before[i].raw) << before[i].name;
    }
    // Without this the comparison could pass on a template that contains no image at all.
    EXPECT_TRUE(saw_image);
    EXPECT_EQ(fixture::read_file(template_path), template_bytes) << "the template is only read";

    // The workbook reader sees the header, then the two lines with their kinds.
    std::vector<std::pair<std::uint32_t, std::vector<xlsx::Cell>>> rows;
    // Reads the output with the workbook reader as well, so the test does not rest on text
    // comparison alone: the new cells must come back with the right row, column and kind.
    const fixture::SheetEnd end =
        fixture::stream_rows(folder / "out.xlsx", 0, [&rows](const xlsx::Row& row) { rows.emplace_back(row.number, row.cells); });
    EXPECT_EQ(end.error, xlsx::Error{});
    ASSERT_EQ(end.sheet_count, 2u);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, 1u);
    EXPECT_EQ(rows[0].second[0].value, CellValue{std::string("Naam werkgever")});
    EXPECT_EQ(rows[1].first, 2u);
    // Columns count from 1 here, so index 6 of the input is column 7. The date comes back as a
    // string because it was stored as one.
    const std::vector<std::pair<std::uint32_t, CellValue>> line2 = {
        {1, std::string("Bakkerij & Zn <BV>")}, {2, std::int64_t{2000}}, {3, 1234.56}, {4, true},
        {7, std::string("2023-01-05 13:04:05")}, {34, std::string("laatste")}};
    ASSERT_EQ(rows[1].second.size(), line2.size());
    for (std::size_t i = 0; i < line2.size(); ++i) {
        EXPECT_EQ(rows[1].second[i].column, line2[i].first);
        EXPECT_EQ(rows[1].second[i].value, line2[i].second) << "column " << line2[i].first;
    }
    EXPECT_EQ(rows[2].first, 3u);
    ASSERT_EQ(rows[2].second.size(), 2u);
    EXPECT_EQ(rows[2].second[0].value, CellValue{std::int64_t{-17}});
    EXPECT_EQ(rows[2].second[1].value, CellValue{0.1});
    std::vector<xlsx::Row> notes;
    EXPECT_EQ(fixture::stream_rows(folder / "out.xlsx", 1, [&notes](const xlsx::Row& row) { notes.push_back(row); }).error, xlsx::Error{});
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0].number, 4u);
    EXPECT_EQ(notes[0].cells.at(0).value, CellValue{42.5});
    // The appender has gone out of scope in append_and_save, so whatever temporary files it leaves
    // would be in this listing.
    EXPECT_EQ(folder_listing(folder), (std::vector<std::string>{"28110_GEN_PRINT.xlsx", "out.xlsx"}))
        << "no temporary file is left";
}

TEST_F(AppendRows, WithoutRowsTheCopyHoldsTheTemplateUnchanged) {
    const fs::path template_path = folder / "28110_GEN_PRINT.xlsx";
    write_styled_template(template_path);
    xlsx::Error error;
    {
        auto appender = RowAppender::open(template_path, folder, names, error);
        ASSERT_TRUE(appender) << error;
        ASSERT_TRUE(appender->save(folder / "out.xlsx", error)) << error;
    }
    const auto before = stored_entries(template_path);
    const auto after = stored_entries(folder / "out.xlsx");
    ASSERT_EQ(before.size(), after.size());
    // The first sheet gets no exception here. With no rows appended, that part too must keep its
    // packed bytes.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_TRUE(after[i].raw == before[i].raw) << before[i].name;
    }
    EXPECT_EQ(folder_listing(folder), (std::vector<std::string>{"28110_GEN_PRINT.xlsx", "out.xlsx"}));
}

// Entries keep the form they were stored in: a stored (uncompressed) logo stays stored and
// a part deflated at level 9 keeps its bytes, so nothing is inflated and packed again.
TEST_F(AppendRows, EntriesKeepTheFormTheyWereStoredIn) {
    fixture::Entries entries = fixture::workbook_parts({"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"});
    // Built with an explicit length, as the image contains zero bytes at which a plain C string
    // would stop.
    entries.emplace_back("xl/media/logo.png", std::string(reinterpret_cast<const char*>(tiny_png), sizeof tiny_png));
    std::string notes;
    // Repetitive text with changing numbers (0, 919, 838, ...), enough for a compression level to
    // make a difference in the packed bytes.
    for (int i = 0; i < 2000; ++i) notes += "<p>regel " + std::to_string(i * 7919 % 1000) + "</p>";
    entries.emplace_back("docProps/notes.xml", notes);
    const fs::path path = folder / "28110_GEN_PRINT.xlsx";
    int err = 0;
    zip_t* za = zip_open(files::library_path(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, content] : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it during zip_close,
        // so entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(za, name.c_str(), src, 0);
        ASSERT_GE(index, 0);
        // The two forms are set explicitly: one entry not compressed at all, one at level 9, which
        // is not the default.
        if (name == "xl/media/logo.png") zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        if (name == "docProps/notes.xml") zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    }
    ASSERT_EQ(zip_close(za), 0);

    // The returned sheet is not needed. One row is appended so that the first sheet is really
    // rewritten while the others are copied.
    append_and_save(path, {{std::int64_t{2}}});
    const auto before = stored_entries(path);
    const auto after = stored_entries(folder / "out.xlsx");
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].name != "xl/media/logo.png" && before[i].name != "docProps/notes.xml") continue;
        EXPECT_EQ(after[i].method, before[i].method) << before[i].name;
        EXPECT_TRUE(after[i].raw == before[i].raw) << before[i].name;
    }
    // The logo was added last but one. This fixes its method outright, where the loop only
    // compares it with the template.
    EXPECT_EQ(after[before.size() - 2].method, ZIP_CM_STORE);
}

// Where the rows go and what becomes of the markup around them, as whole sheet parts.
TEST_F(AppendRows, RowsAreInsertedWhereTheSheetEnds) {
    // Both openings leave the root element open, so each case supplies its own content and end
    // tag. The second declares the namespace under the prefix x.
    const std::string ws = xml_decl + "<worksheet xmlns=\"" + main_ns + "\">";
    const std::string xws = xml_decl + "<x:worksheet xmlns:x=\"" + main_ns + "\">";
    const std::vector<CellValue> row{std::string("a"), std::int64_t{1}};
    // A sheet longer than one piece the parser is fed, so that its end comes in a later one.
    std::string long_rows;
    for (int r = 1; r <= 3000; ++r) {
        const std::string n = std::to_string(r);
        long_rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c></row>";
    }
    // Guards the case itself: if the piece size were raised above the length of this sheet, the
    // case would quietly stop testing a sheet that comes in pieces.
    EXPECT_GT(long_rows.size(), xlsx::limits::read_chunk_bytes);
    // The same row, a text and a number, is appended as often as rows says, and the whole sheet
    // part must then equal expected.
    struct Case {
        const char* what;
        std::string sheet;
        int rows;
        std::string expected;
    };
    // In the case with rows lacking cells, A3 has a style but no value and still counts as
    // content. New rows therefore start at 4 and replace the empty rows 4 and 5, while row 9 stays
    // behind them, and the range A1:A2 becomes A1:B5. In the prefixed case the range B2:C7 and the
    // new cells A8 and B8 together give A2:C8.
    const std::vector<Case> cases = {
        {"an empty sheet written as <sheetData/> starts at row 1",
         ws + "<dimension ref=\"A1\"/><sheetData/><pageMargins left=\"0.7\"/></worksheet>", 2,
         ws + "<dimension ref=\"A1:B2\"/><sheetData><row r=\"1\">" + text_cell("A1", "a") + number_cell("B1", "1") +
             "</row><row r=\"2\">" + text_cell("A2", "a") + number_cell("B2", "1") +
             "</row></sheetData><pageMargins left=\"0.7\"/></worksheet>"},
        {"an empty sheet with start and end tag",
         ws + "<sheetData></sheetData></worksheet>", 1,
         ws + "<sheetData><row r=\"1\">" + text_cell("A1", "a") + number_cell("B1", "1") +
             "</row></sheetData></worksheet>"},
        {"cell-less rows under the new rows are dropped, later ones kept after them",
         ws + "<dimension ref=\"A1:A2\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
              "<row r=\"2\" ht=\"30\" customHeight=\"1\"/><row r=\"3\"><c r=\"A3\" s=\"1\"/></row>"
              "<row r=\"4\" ht=\"20\" customHeight=\"1\"/><row r=\"5\" hidden=\"1\"></row>"
              "<row r=\"9\" ht=\"40\" customHeight=\"1\"/></sheetData></worksheet>",
         2,
         ws + "<dimension ref=\"A1:B5\"/><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
              "<row r=\"2\" ht=\"30\" customHeight=\"1\"/><row r=\"3\"><c r=\"A3\" s=\"1\"/></row>"
              "<row r=\"4\">" + text_cell("A4", "a") + number_cell("B4", "1") + "</row><row r=\"5\">" +
             text_cell("A5", "a") + number_cell("B5", "1") +
             "</row><row r=\"9\" ht=\"40\" customHeight=\"1\"/></sheetData></worksheet>"},
        {"rows without r count on from the previous row",
         ws + "<sheetData><row><c><v>1</v></c></row><row><c><v>2</v></c></row></sheetData></worksheet>", 1,
         ws + "<sheetData><row><c><v>1</v></c></row><row><c><v>2</v></c></row><row r=\"3\">" + text_cell("A3", "a") +
             number_cell("B3", "1") + "</row></sheetData></worksheet>"},
        {"new elements take the prefix of the sheet's own sheetData",
         xws + "<x:dimension ref=\"B2:C7\"/><x:sheetData><x:row r=\"7\"><x:c r=\"C7\"><x:v>1</x:v></x:c></x:row>"
               "</x:sheetData></x:worksheet>",
         1,
         xws + "<x:dimension ref=\"A2:C8\"/><x:sheetData><x:row r=\"7\"><x:c r=\"C7\"><x:v>1</x:v></x:c></x:row>"
               "<x:row r=\"8\">" + text_cell("A8", "a", "x:") + number_cell("B8", "1", "x:") +
             "</x:row></x:sheetData></x:worksheet>"},
        {"a sheet read in several pieces",
         ws + "<sheetData>" + long_rows + "</sheetData></worksheet>", 1,
         ws + "<sheetData>" + long_rows + "<row r=\"3001\">" + text_cell("A3001", "a") + number_cell("B3001", "1") +
             "</row></sheetData></worksheet>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<CellValue>> rows(static_cast<std::size_t>(c.rows), row);
        // The template and out.xlsx have the same names in every round, so from the second case on
        // this also saves over an existing output file.
        EXPECT_EQ(append_and_save(raw_template(c.sheet), rows), c.expected);
    }
}

// The part named sheet2.xml is made the first sheet, so an appender that went by file name would
// write to the wrong part.
TEST_F(AppendRows, FirstSheetIsTakenFromTheWorkbookOrderNotTheFileName) {
    fixture::Entries entries = fixture::workbook_parts({"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
                                                        "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"});
    for (auto& [name, content] : entries) {
        if (name != "xl/workbook.xml") continue;
        // The two sheet elements change places but keep their r:id, so each still points to its
        // own part. Only the order in the workbook differs.
        const std::string one = "<sheet name=\"Blad1\" sheetId=\"1\" r:id=\"rId1\"/>";
        const std::string two = "<sheet name=\"Blad2\" sheetId=\"2\" r:id=\"rId2\"/>";
        content.replace(content.find(one + two), one.size() + two.size(), two + one);
    }
    const fs::path path = folder / "28110_GEN_PRINT.xlsx";
    fixture::write_zip(path, entries);
    const std::string first_sheet = append_and_save(path, {{std::int64_t{5}}}, "xl/worksheets/sheet2.xml");
    // Row 1 of that sheet is taken, so the new value lands in A2.
    EXPECT_NE(first_sheet.find(number_cell("A2", "5")), std::string::npos) << first_sheet;
    // The part that looks like the first by its name must come through untouched.
    EXPECT_EQ(entry_text(folder / "out.xlsx", "xl/worksheets/sheet1.xml"), entry_text(path, "xl/worksheets/sheet1.xml"));
}

TEST_F(AppendRows, Utf16SheetIsWrittenBackAsUtf8) {
    // The text has one character of two UTF-8 bytes and one of four, so the conversion below needs
    // both a single UTF-16 unit and a surrogate pair.
    const std::string sheet = R"(<?xml version="1.0" encoding="UTF-16" standalone="yes"?>)"
                              "<worksheet xmlns=\"" + main_ns + "\"><sheetData><row r=\"1\">" +
                              text_cell("A1", "caf\xC3\xA9 \xF0\x9D\x84\x9E") + "</row></sheetData></worksheet>";
    // The byte order mark for little-endian UTF-16. put below writes the low byte first to match.
    std::string utf16 = "\xFF\xFE";
    for (std::size_t i = 0; i < sheet.size();) {  // the test text only holds these four kinds of sequences
        char32_t code = static_cast<unsigned char>(sheet[i]);
        std::size_t length = 1;
        // The lead byte tells the length of the sequence, and the bytes after it give six bits
        // each. C3 A9 becomes (3 << 6) | 29 hex = E9 hex, and F0 9D 84 9E becomes U+1D11E.
        if (code >= 0xF0) code = ((code & 0x07) << 18) | ((sheet[i + 1] & 0x3F) << 12) | ((sheet[i + 2] & 0x3F) << 6) | (sheet[i + 3] & 0x3F), length = 4;
        else if (code >= 0xC0) code = ((code & 0x1F) << 6) | (sheet[i + 1] & 0x3F), length = 2;
        auto put = [&utf16](char32_t unit) {
            utf16.push_back(static_cast<char>(unit & 0xFF));
            utf16.push_back(static_cast<char>(unit >> 8));
        };
        // Above U+FFFF a character takes two units. For U+1D11E the remainder is D11E hex, whose
        // upper ten bits give D834 and lower ten bits DD1E.
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            put(code);
        }
        i += length;
    }
    // The encoding name must change along with the bytes, otherwise the declaration would
    // contradict the content. The byte order mark is gone from the result as well.
    std::string expected = sheet;
    expected.replace(expected.find("UTF-16"), 6, "UTF-8");
    expected.insert(expected.find("</sheetData>"), "<row r=\"2\">" + text_cell("A2", "\xC3\xA9") + "</row>");
    EXPECT_EQ(append_and_save(raw_template(utf16), {{std::string("\xC3\xA9")}}), expected);
}

TEST_F(AppendRows, DamagedTemplatesAreRefusedWithAReason) {
    const std::string ws = xml_decl + "<worksheet xmlns=\"" + main_ns + "\">";
    using xlsx::Damage;
    using xlsx::ErrorKind;
    // These 300 elements are not closed either. The case expects too_deep, so the depth has to be
    // refused while reading, before the missing end tags come up.
    std::string nested;
    for (int i = 0; i < 300; ++i) nested += "<a>";
    // damage says what is wrong inside a damaged template. For an error of another kind, such as
    // an unsupported encoding, it stays none.
    struct Case {
        const char* what;
        std::string sheet;
        ErrorKind kind;
        Damage damage;
    };
    // Row 1048577 is one past the last row of a sheet. The broken UTF-16 text is given an explicit
    // length of 6 because it contains zero bytes: after the mark and a "<" comes the unit DC00,
    // the second half of a pair without its first half.
    const std::vector<Case> cases = {
        {"DOCTYPE", R"(<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY a "aaaa">]><worksheet><sheetData/></worksheet>)",
         ErrorKind::template_damaged, Damage::doctype},
        {"no sheetData", ws + "</worksheet>", ErrorKind::template_damaged, Damage::no_sheet_data},
        {"rows not ascending", ws + "<sheetData><row r=\"3\"/><row r=\"2\"/></sheetData></worksheet>",
         ErrorKind::template_damaged, Damage::rows_not_ascending},
        {"row number beyond the sheet", ws + "<sheetData><row r=\"1048577\"/></sheetData></worksheet>",
         ErrorKind::template_damaged, Damage::bad_row_number},
        {"not well-formed", ws + "<sheetData><row></sheetData></worksheet>", ErrorKind::template_damaged,
         Damage::not_xml},
        {"undeclared prefix", xml_decl + "<x:worksheet><x:sheetData/></x:worksheet>", ErrorKind::template_damaged,
         Damage::not_xml},
        {"too deeply nested", ws + nested + "</worksheet>", ErrorKind::template_damaged, Damage::too_deep},
        {"first sheet no worksheet", xml_decl + "<chartsheet xmlns=\"" + main_ns + "\"/>", ErrorKind::template_damaged,
         Damage::not_a_worksheet},
        {"sheetData twice", ws + "<sheetData/><sheetData/></worksheet>", ErrorKind::template_damaged,
         Damage::sheet_data_twice},
        {"another encoding", R"(<?xml version="1.0" encoding="ISO-8859-1"?><worksheet><sheetData/></worksheet>)",
         ErrorKind::template_encoding, Damage::none},
        {"broken UTF-16", std::string("\xFF\xFE<\0\x00\xDC", 6), ErrorKind::template_damaged, Damage::bad_utf16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xlsx::Error error;
        // The refusal has to come from open, before a row is appended, and must name the sheet
        // part it concerns.
        EXPECT_FALSE(RowAppender::open(raw_template(c.sheet), folder, names, error));
        EXPECT_EQ(error.kind, c.kind) << error;
        EXPECT_EQ(error.damage, c.damage) << error;
        EXPECT_EQ(error.part, "xl/worksheets/sheet1.xml") << error;
    }

    xlsx::Error error;
    EXPECT_FALSE(RowAppender::open(folder / "ontbreekt.xlsx", folder, names, error));
    // The whole error is compared, not just its kind, so the path must be the one that was asked
    // for.
    EXPECT_EQ(error, (xlsx::Error{.kind = ErrorKind::cannot_open, .file = folder / "ontbreekt.xlsx"}));
    fixture::write_file(folder / "tekst.xlsx", "dit is geen zip");
    EXPECT_FALSE(RowAppender::open(folder / "tekst.xlsx", folder, names, error));
    EXPECT_EQ(error.kind, ErrorKind::not_a_zip) << error;

    fixture::Entries no_sheet_part = fixture::workbook_parts({""});
    // Removes the first sheet's part while the workbook still refers to it. The package is a sound
    // zip, so the error has to be about the part and not about the file.
    no_sheet_part.erase(no_sheet_part.begin());
    fixture::write_zip(folder / "leeg.xlsx", no_sheet_part);
    EXPECT_FALSE(RowAppender::open(folder / "leeg.xlsx", folder, names, error));
    EXPECT_EQ(error, (xlsx::Error{.kind = ErrorKind::part_missing, .part = "xl/worksheets/sheet1.xml"}));
}

TEST_F(AppendRows, AFailedSaveLeavesTheTargetAsItWasAndNoTemporaryFiles) {
    const fs::path template_path = raw_template(xml_decl + "<worksheet xmlns=\"" + main_ns + "\"><sheetData/></worksheet>");
    const std::vector<CellValue> row{std::string("x")};
    xlsx::Error error;

    // A folder in the way of the target.
    fs::create_directory(folder / "bezet.xlsx");
    {
        auto appender = RowAppender::open(template_path, folder, names, error);
        ASSERT_TRUE(appender) << error;
        ASSERT_TRUE(appender->append(row));
        EXPECT_FALSE(appender->save(folder / "bezet.xlsx", error));
        EXPECT_EQ(error, (xlsx::Error{.kind = xlsx::ErrorKind::save_failed, .file = folder / "bezet.xlsx"}));
    }
    EXPECT_TRUE(fs::is_directory(folder / "bezet.xlsx"));
    EXPECT_EQ(folder_listing(folder), (std::vector<std::string>{"28110_GEN_PRINT.xlsx", "bezet.xlsx"}));

    // An earlier print workbook, and a template that is cut short while we work. The
    // template carries a large entry, so that its bytes are not all buffered in memory.
    fixture::Entries entries = fixture::workbook_parts({""});
    // Pseudo-random bytes hardly shrink when deflated, so the entry stays large in the package.
    // The fixed start value gives the same bytes in each run, and the unsigned arithmetic wraps
    // around by definition.
    std::string noise(512 * 1024, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    entries.emplace_back("xl/media/ruis.bin", noise);
    fixture::write_zip(template_path, entries);
    // Stands for the output of an earlier run, which a failed save must not damage.
    fixture::write_file(folder / "vorige.xlsx", "het printbestand van vorige keer");
    {
        auto appender = RowAppender::open(template_path, folder, names, error);
        ASSERT_TRUE(appender) << error;
        ASSERT_TRUE(appender->append(row));
        // Cut after open and append have succeeded, so the failure falls in the save, where the
        // other entries still have to be copied from the template.
        fs::resize_file(template_path, 10);
        // Emptied so that the kind checked below can only come from this save.
        error = {};
        EXPECT_FALSE(appender->save(folder / "vorige.xlsx", error));
        EXPECT_EQ(error.kind, xlsx::ErrorKind::save_failed) << error;
    }
    // The old content is intact, so the failing save did not write into the target on its way.
    EXPECT_EQ(fixture::read_file(folder / "vorige.xlsx"), "het printbestand van vorige keer");
    EXPECT_EQ(folder_listing(folder), (std::vector<std::string>{"28110_GEN_PRINT.xlsx", "bezet.xlsx", "vorige.xlsx"}));
}

TEST_F(AppendRows, RowsBeyondTheLastSheetRowAreRefused) {
    // The last used row is 1048575, which leaves room for exactly one more: the first append takes
    // row 1048576 and the second is refused.
    const fs::path template_path = raw_template(xml_decl + "<worksheet xmlns=\"" + main_ns +
                                                "\"><sheetData><row r=\"1048575\"><c><v>1</v></c></row></sheetData></worksheet>");
    xlsx::Error error;
    auto appender = RowAppender::open(template_path, folder, names, error);
    ASSERT_TRUE(appender) << error;
    const std::vector<CellValue> row{std::int64_t{1}};
    EXPECT_TRUE(appender->append(row));
    EXPECT_FALSE(appender->append(row));
    // A refused row makes the save fail as well, even though the first row did fit. A caller that
    // overlooks the result of append thus gets no output with rows missing.
    EXPECT_FALSE(appender->save(folder / "out.xlsx", error));
    EXPECT_EQ(error.kind, xlsx::ErrorKind::rows_do_not_fit) << error;
    EXPECT_FALSE(fs::exists(folder / "out.xlsx"));
}

// Each value kind as the cell it becomes (or no cell at all).
TEST(AppendCells, ValueKindsBecomeTheseCells) {
    // An empty cell text means that the value gives no cell.
    struct Case {
        CellValue value;
        std::string cell;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through
    // one. 0.1 + 0.2 needs its 17 digits to read back as the same double. Infinity and
    // not-a-number have no numeric form in a sheet and become text. A carriage return is written
    // as &#13; because an XML reader turns a bare one into a line feed.
    const std::vector<Case> cases = {
        {std::int64_t{-17}, number_cell("A1", "-17")},
        {std::int64_t{9007199254740993}, number_cell("A1", "9007199254740993")},
        {1234.56, number_cell("A1", "1234.56")},
        {1500.0, number_cell("A1", "1500")},
        {0.1 + 0.2, number_cell("A1", "0.30000000000000004")},
        {1e16, number_cell("A1", "1e+16")},
        {1.5e-7, number_cell("A1", "1.5e-07")},
        {std::numeric_limits<double>::infinity(), text_cell("A1", "inf")},
        {std::numeric_limits<double>::quiet_NaN(), text_cell("A1", "nan")},
        {true, "<c r=\"A1\" t=\"b\"><v>1</v></c>"},
        {false, "<c r=\"A1\" t=\"b\"><v>0</v></c>"},
        {DateTime{1985, 3, 7, 0, 0, 0, 0, true}, text_cell("A1", "1985-03-07 00:00:00")},
        {std::string("07-03-1985"), text_cell("A1", "07-03-1985")},
        {std::string(" blanks "), text_cell("A1", " blanks ")},
        {std::string(), ""},
        {std::monostate{}, ""},
        // Spelled out: a number needs no type, and only blanks at an end need preserving.
        {std::int64_t{7}, R"(<c r="A1"><v>7</v></c>)"},
        {std::string("a b"), R"(<c r="A1" t="inlineStr"><is><t>a b</t></is></c>)"},
        {std::string(" a"), R"(<c r="A1" t="inlineStr"><is><t xml:space="preserve"> a</t></is></c>)"},
        {std::string("a\t"), "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a\t</t></is></c>"},
        {std::string("a\r"), R"(<c r="A1" t="inlineStr"><is><t xml:space="preserve">a&#13;</t></is></c>)"},
    };
    for (const Case& c : cases) {
        std::string out;
        const std::vector<CellValue> values{c.value};
        // Returns the last column that got a cell, or 0 when there was none. The row element is
        // written in both cases.
        const std::uint32_t last = xlsx::append::append_row_xml(out, "", 1, values);
        EXPECT_EQ(out, "<row r=\"1\">" + c.cell + "</row>");
        EXPECT_EQ(last, c.cell.empty() ? 0u : 1u);
    }

    // Cells past Z carry two letters; empty values in between give no cell at all.
    std::vector<CellValue> line(34);
    line[0] = std::int64_t{1};
    // Index 26 is column 27, the first with two letters: AA. The reference comes from the place in
    // the row, so the gap between A and AA does not shift it.
    line[26] = std::int64_t{27};
    line[33] = std::string("laatste");
    std::string out;
    EXPECT_EQ(xlsx::append::append_row_xml(out, "x:", 1048576, line), 34u);
    EXPECT_EQ(out, R"(<x:row r="1048576"><x:c r="A1048576"><x:v>1</x:v></x:c><x:c r="AA1048576"><x:v>27</x:v></x:c>)"
                   R"(<x:c r="AH1048576" t="inlineStr"><x:is><x:t>laatste</x:t></x:is></x:c></x:row>)");
}

// Covers characters with a meaning in XML, characters XML does not allow, and bytes that are not
// valid UTF-8.
TEST(AppendCells, TextIsMadeSafeForXml) {
    struct Case {
        std::string text;
        std::string written;
    };
    // Control characters and U+FFFF are dropped, whereas invalid bytes become U+FFFD one by one:
    // the two bytes of the overlong form give two, the three of the surrogate give three. A
    // spreadsheet reads _x0041_ as an escape for "A", so its first underscore is itself escaped as
    // _x005F_. With two digits, as in _x00_, it is no escape and stays as it is.
    const std::vector<Case> cases = {
        {"Lindeveld & Beukenhof <Vzw>", "Lindeveld &amp; Beukenhof &lt;Vzw&gt;"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr&#13;"},
        {std::string("a\x01\x1F\0b", 5), "ab"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E"},
        {"x\xFFy", "x\xEF\xBF\xBDy"},
        {"\xC3", "\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},      // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"a\xEF\xBF\xBF" "b", "ab"},                      // U+FFFF
        {"_x0041_", "_x005F_x0041_"},
        {"_x00_", "_x00_"},
    };
    for (const Case& c : cases) {
        std::string out;
        // Adds to the end of out, hence the fresh string for each case.
        xlsx::append::append_cell_text(out, c.text);
        EXPECT_EQ(out, c.written) << c.text;
    }
}

// Letters count from A = 1 to Z = 26 without a zero, so Z is followed by AA. AH is 1 * 26 + 8 =
// 34, AAA is 676 + 26 + 1 = 703, and XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column.
TEST(References, ColumnLettersAndBack) {
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {1, "A"}, {26, "Z"}, {27, "AA"}, {34, "AH"}, {52, "AZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [column, letters] : cases) {
        std::string name;
        // Appends to the string it is given, so name has to start empty.
        xlsx::append_column_name(name, column);
        EXPECT_EQ(name, letters);
        EXPECT_EQ(xlsx::parse_column(letters), column) << letters;
    }
}

TEST(References, FixedPartsOfAReference) {
    // A position is written as row, then column, the reverse of the reference: B3 is {3, 2}. One $
    // may stand before the letters and one before the digits. XFE is column 16385, one too many,
    // and rows start at 1, so B0 is refused.
    const struct {
        const char* text;
        std::optional<xlsx::CellPosition> position;
    } cases[] = {
        {"B3", xlsx::CellPosition{3, 2}},       {"$B$3", xlsx::CellPosition{3, 2}},
        {"$B3", xlsx::CellPosition{3, 2}},      {"B$3", xlsx::CellPosition{3, 2}},
        {"XFD1048576", xlsx::CellPosition{1048576, 16384}},
        {"$$B3", std::nullopt},                 {"B3$", std::nullopt},
        {"XFE1", std::nullopt},                 {"B0", std::nullopt},
        {"B", std::nullopt},                    {"3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = xlsx::parse_reference(c.text);
        // An ASSERT, because the lines below read c.position, which holds a value only if both
        // sides agree that there is one.
        ASSERT_EQ(got.has_value(), c.position.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->row, c.position->row) << c.text;
            EXPECT_EQ(got->column, c.position->column) << c.text;
        }
    }
}

}  // namespace
