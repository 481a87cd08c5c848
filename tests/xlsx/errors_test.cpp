// Files that cannot be read give an error that says what is wrong and where, never a
// crash: bad files, damaged or hostile packages, and damaged sheets.
#include <gtest/gtest.h>

#include "tests/xlsx/read_helper.h"

namespace {

using namespace xlsx_test;
using xlsx::Damage;
using xlsx::Error;
using xlsx::ErrorKind;

// Spoils one thing in a small package and compares the Error that comes back. Damage to the zip,
// the workbook part, the styles or the shared strings shows when the workbook is opened; damage
// inside a worksheet shows only while its rows are streamed, after an open that succeeds. Tables
// of cases pair each kind of damage with its Error, and the last test mangles one sheet in many
// places. The text below serves both as shared strings and as a sheet: each entity holds ten of
// the one before, so lol9 would grow to 10^9 copies of lol.
const std::string billion_laughs =
    R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
    R"(<!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">)"
    R"(<!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">)"
    R"(<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">)"
    R"(<!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">)"
    R"(<!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">)"
    R"(<!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">)"
    R"(<!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">)"
    R"(<!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">)"
    R"(<!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">)"
    R"(]><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
    R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&lol9;</t></is></c></row></sheetData></worksheet>)";

TEST(OpenErrors, FilesThatAreNoWorkbook) {
    TempFolder folder;
    // Overwrites the same path each time, so that one expected Error, which names the file, serves
    // several inputs.
    const auto error_of = [&folder](const std::string& bytes) {
        fixture::write_file(folder.file("werkmap.xlsx"), bytes);
        Error error;
        EXPECT_FALSE(xlsx::Workbook::open(folder.file("werkmap.xlsx"), error));
        return error;
    };
    const Error not_a_zip{.kind = ErrorKind::not_a_zip, .file = folder.file("werkmap.xlsx")};
    EXPECT_EQ(error_of("dit is een tekstbestand"), not_a_zip);
    EXPECT_EQ(error_of(""), not_a_zip);
    // Here only the kind is compared, not the file name.
    EXPECT_EQ(error_of(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')).kind,
              ErrorKind::old_or_protected);

    // Nothing was written at this path, so the failure is about the file itself and not about its
    // bytes.
    Error error;
    EXPECT_FALSE(xlsx::Workbook::open(folder.file("bestaat-niet.xlsx"), error));
    EXPECT_EQ(error, (Error{.kind = ErrorKind::cannot_open, .file = folder.file("bestaat-niet.xlsx")}));
}

TEST(OpenErrors, ZipsThatAreNoSpreadsheet) {
    // A sound zip without a workbook's parts: the answer must differ from not_a_zip.
    EXPECT_EQ(open_error({{"leesmij.txt", "hallo"}}).kind, ErrorKind::not_a_workbook);
    // A word-processing document: the package points to a part that is no workbook.
    const fixture::Entries document = {
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
         "</Relationships>"},
        {"word/document.xml", R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>)"},
    };
    EXPECT_EQ(open_error(document).kind, ErrorKind::not_a_workbook);
}

// What the central directory and the local header store for an entry, by its offset in
// the local header (the central directory's is 2 further on).
enum class Field : std::size_t { crc = 14, size = 22 };

// Flips a byte of `field` in both headers of `name`: its CRC, or its inflated size.
std::string with_bad_crc(std::string zip, const std::string& name, Field field = Field::crc) {
    // Both headers get the same flip, since a change in only one would set the two against each
    // other and test something else.
    for (const char* signature : {"PK\x01\x02", "PK\x03\x04"}) {
        // The third byte tells the headers apart: 1 in the central directory, 3 in the local
        // header.
        const bool central = signature[2] == '\x01';
        // The fixed part of a header ends where the name starts, so these are also the header
        // sizes without name and extra field.
        const std::size_t name_offset = central ? 46 : 30;
        const std::size_t length_offset = central ? 28 : 26;
        // For the CRC this gives 14 in the local header and 16 in the central one; for the size 22
        // and 24.
        const std::size_t crc_offset = static_cast<std::size_t>(field) + (central ? 2 : 0);
        // The search goes on 4 bytes past a hit, or it would find the same signature again.
        for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) {
            // The length is stored low byte first: 0x18 0x00 is 24, the length of
            // "xl/worksheets/sheet1.xml". Without the casts to unsigned char, a byte of 0x80 or
            // more could become negative and spoil the sum.
            const auto length = static_cast<std::size_t>(static_cast<unsigned char>(zip[at + length_offset]) |
                                                         static_cast<unsigned char>(zip[at + length_offset + 1]) << 8);
            // The stored name must match in full, as a name that merely starts the same compares
            // unequal. XOR with a value other than 0 is sure to change the byte, here the lowest
            // of the field.
            if (zip.compare(at + name_offset, length, name) == 0) zip[at + crc_offset] ^= 0x5A;
        }
    }
    // A name that is not in the zip leaves it unchanged; the tests would then miss the error they
    // expect.
    return zip;
}

TEST(OpenErrors, DamagedAndHostilePackages) {
    // The damage functions capture nothing, which is what lets a lambda be kept as a plain
    // function pointer.
    struct Case {
        const char* label;
        void (*damage)(fixture::Entries&);
        Error expected;
    };
    // Each Error gives the part at fault, which need not be the part that was edited: a missing
    // sheet names the sheet. The cut-off styles text is 12 + 9 = 21 characters long, so its error
    // stands at column 22, just past the end.
    const Case cases[] = {
        {"sheet part missing",
         [](fixture::Entries& e) { std::erase_if(e, [](auto& p) { return p.first == "xl/worksheets/sheet1.xml"; }); },
         {.kind = ErrorKind::part_missing, .part = "xl/worksheets/sheet1.xml"}},
        {"sheet without relationship",
         [](fixture::Entries& e) { edit_part(e, "xl/workbook.xml", "r:id=\"rId1\"", "r:id=\"rId9\""); },
         xlsx::damaged_part("xl/workbook.xml", Damage::unknown_sheet)},
        {"styles not XML", [](fixture::Entries& e) { set_part(e, "xl/styles.xml", "<styleSheet><cellXfs>"); },
         {.kind = ErrorKind::part_damaged, .damage = Damage::not_xml, .part = "xl/styles.xml", .row = 1, .column = 22}},
        {"DOCTYPE in the workbook part",
         [](fixture::Entries& e) { edit_part(e, "xl/workbook.xml", "<workbook", "<!DOCTYPE workbook><workbook"); },
         xlsx::damaged_part("xl/workbook.xml", Damage::doctype)},
        {"billion laughs as shared strings",
         [](fixture::Entries& e) { set_part(e, "xl/sharedStrings.xml", billion_laughs); },
         xlsx::damaged_part("xl/sharedStrings.xml", Damage::doctype)},
        {"too deeply nested styles",
         [](fixture::Entries& e) {
             // As many closing as opening tags keep the part well-formed, so that its depth is the
             // only thing wrong and not_xml cannot be the answer.
             std::string nested;
             for (int i = 0; i < 300; ++i) nested += "<a>";
             for (int i = 0; i < 300; ++i) nested += "</a>";
             set_part(e, "xl/styles.xml", "<styleSheet>" + nested + "</styleSheet>");
         },
         xlsx::damaged_part("xl/styles.xml", Damage::too_deep)},
        {"styles inflating past 64 MiB",
         [](fixture::Entries& e) {
             // One MiB over the cap. The count expected in the error is the cap, 64 MiB, and not
             // the size of the part.
             set_part(e, "xl/styles.xml", "<styleSheet>" + std::string(65 * 1024 * 1024, ' ') + "</styleSheet>");
         },
         {.kind = ErrorKind::part_too_large, .part = "xl/styles.xml", .count = 64 * 1024 * 1024}},
        {"shared strings bomb",
         [](fixture::Entries& e) {
             // One repeated letter packs into a tiny part of its size. The refusal is for that,
             // with a kind of its own and no count, unlike the styles above.
             set_part(e, "xl/sharedStrings.xml", "<sst><si><t>" + std::string(8 * 1024 * 1024, 'a') + "</t></si></sst>");
         },
         {.kind = ErrorKind::part_inflates_suspiciously, .part = "xl/sharedStrings.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, so that no damage carries over to the next. Shared strings and
        // styles are given because some cases edit or replace them.
        fixture::Entries entries = fixture::workbook_parts({R"(<row r="1"><c r="A1"><v>1</v></c></row>)"},
                                                           shared_strings_part({"<t>a</t>"}), styles_part({}, {0}));
        c.damage(entries);
        EXPECT_EQ(open_error(entries), c.expected);
    }
}

TEST(OpenErrors, CrcMismatch) {
    TempFolder folder;
    fixture::write_zip(folder.file("w.xlsx"), fixture::workbook_parts({""}, {}, styles_part({}, {0})));
    // The entries hold only names and contents; a CRC exists first in the written zip, so the
    // damage is done to its bytes.
    fixture::write_file(folder.file("w.xlsx"), with_bad_crc(fixture::read_file(folder.file("w.xlsx")), "xl/styles.xml"));
    Error error;
    EXPECT_FALSE(xlsx::Workbook::open(folder.file("w.xlsx"), error));
    EXPECT_EQ(error, xlsx::damaged_part("xl/styles.xml", Damage::crc_mismatch));
}

// A worksheet whose stated CRC or size does not match its data is refused at its end.
TEST(SheetErrors, WorksheetWhoseCrcOrSizeDoesNotMatch) {
    std::string rows;
    for (int r = 1; r <= 3000; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r * 7) + "</v></c></row>";
    const fixture::Entries entries = fixture::workbook_parts({rows}, {}, styles_part({}, {0}));
    // The sound package must give all its rows first, which ties the errors below to the changed
    // header byte alone.
    EXPECT_EQ(read_sheet(entries).rows.size(), 3000u);
    // The two fields end in different damage: a wrong CRC is a mismatch, a wrong size makes the
    // data unreadable.
    for (const auto& [field, damage] : {std::pair{Field::crc, Damage::crc_mismatch},
                                        std::pair{Field::size, Damage::unreadable}}) {
        SCOPED_TRACE(static_cast<int>(damage));
        TempFolder folder;
        fixture::write_zip(folder.file("w.xlsx"), entries);
        fixture::write_file(folder.file("w.xlsx"),
                            with_bad_crc(fixture::read_file(folder.file("w.xlsx")), "xl/worksheets/sheet1.xml", field));
        Error error;
        const auto workbook = xlsx::Workbook::open(folder.file("w.xlsx"), error);
        // Opening must still succeed, as must starting the stream: the mismatch comes out only
        // when the sheet's data is read.
        ASSERT_TRUE(workbook) << error;
        auto stream = workbook->stream_sheet(0, error);
        ASSERT_TRUE(stream) << error;
        xlsx::Row row;
        // Rows may well come out before the fault is found, so they are not counted. next()
        // returns false at damage too, and error() tells why it stopped.
        while (stream->next(row)) {
        }
        EXPECT_EQ(stream->error(), xlsx::damaged_part("xl/worksheets/sheet1.xml", damage));
    }
}

TEST(SheetErrors, DamagedSheetsStopTheStreamWithTheCell) {
    // The damage in sheet 1 at this row and column (0: the row as a whole), with what the
    // part wrote there and what it was held against.
    const auto at = [](Damage damage, std::uint32_t row, std::uint32_t column, std::string detail = {},
                       std::uint64_t count = 0) {
        return Error{.kind = ErrorKind::sheet_damaged, .damage = damage, .row = row, .column = column,
                     .detail = std::move(detail), .count = count};
    };
    // rows_before counts the rows handed out before the damage; a row with a damaged cell is not
    // among them.
    struct Case {
        const char* label;
        std::string sheet;
        std::size_t rows_before;
        Error expected;
        bool cut_off = false;  // the part ends without closing sheetData and worksheet
    };
    // Index 2 fails against a table of two strings, as 0 and 1 are the valid ones, and the error
    // carries "2" and the count 2. Row 3 after row 5 carries 5, the row it had to pass; an equal
    // number fails as well. Row 1048577 and column XFE are each one past the last, and a row
    // number that is no good leaves row 0 in the error.
    const Case cases[] = {
        {"shared string index past the table", R"(<row r="1"><c r="A1" t="s"><v>2</v></c></row>)", 0,
         at(Damage::unknown_shared_string, 1, 1, "2", 2)},
        {"shared string index not a number", R"(<row r="1"><c r="B1" t="s"><v>-1</v></c></row>)", 0,
         at(Damage::unknown_shared_string, 1, 2, "-1", 2)},
        {"style index past the formats", R"(<row r="1"><c r="A1"/><c r="C1" s="7"><v>1</v></c></row>)", 0,
         at(Damage::unknown_style, 1, 3, "7", 2)},
        {"rows going down",
         R"(<row r="5"><c r="A5"><v>1</v></c></row><row r="3"><c r="A3"><v>1</v></c></row>)", 1,
         at(Damage::rows_not_ascending, 3, 0, "", 5)},
        {"the same row twice", R"(<row r="2"><c r="A2"/></row><row r="2"><c r="B2"/></row>)", 1,
         at(Damage::rows_not_ascending, 2, 0, "", 2)},
        {"a row past the sheet", R"(<row r="1048577"><c r="A1"/></row>)", 0, at(Damage::bad_row_number, 0, 0, "1048577")},
        {"a column past XFD", R"(<row r="1"><c r="XFE1"/></row>)", 0, at(Damage::bad_cell_reference, 1, 0, "XFE1")},
        {"a cell of another row", R"(<row r="2"><c r="A3"/></row>)", 0, at(Damage::cell_of_other_row, 2, 0, "A3")},
        {"a number that is none", R"(<row r="1"><c r="A1"><v>12abc</v></c></row>)", 0, at(Damage::bad_number, 1, 1, "12abc")},
        {"a number past double", R"(<row r="1"><c r="A1"><v>1e400</v></c></row>)", 0, at(Damage::bad_number, 1, 1, "1e400")},
        {"a truth value that is none", R"(<row r="1"><c r="A1" t="b"><v>2</v></c></row>)", 0,
         at(Damage::bad_boolean, 1, 1, "2")},
        {"an ISO date that does not exist", R"(<row r="1"><c r="A1" t="d"><v>2023-02-30</v></c></row>)", 0,
         at(Damage::bad_date, 1, 1, "2023-02-30")},
        {"an unknown cell type", R"(<row r="1"><c r="A1" t="x"><v>1</v></c></row>)", 0, at(Damage::unknown_cell_type, 1, 1)},
        {"a sheet cut off", R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>1</v>)", 1,
         xlsx::damaged_part("xl/worksheets/sheet1.xml", Damage::not_xml), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Two shared strings and two cell formats: these are the counts of 2 in the expected
        // errors.
        fixture::Entries entries =
            fixture::workbook_parts({c.sheet}, shared_strings_part({"<t>a</t>", "<t>b</t>"}), styles_part({}, {0, 14}));
        // The fixture closes the sheet itself, so its closing tags are taken off to leave the part
        // ending in the middle of row 2. Row 1 was complete and still comes out.
        if (c.cut_off)
            edit_part(entries, "xl/worksheets/sheet1.xml", "</sheetData></worksheet>", "");
        const SheetRead read = read_sheet(entries);
        // Also for a damaged sheet the workbook opens, as the fault is met only when the rows are
        // read.
        EXPECT_TRUE(read.opened);
        EXPECT_EQ(read.rows.size(), c.rows_before);
        Error error = read.error;
        if (c.cut_off) error.row = error.column = 0;  // where expat stopped is its business
        EXPECT_EQ(error, c.expected);
    }
}

TEST(SheetErrors, BillionLaughsSheetIsRefusedAtOnce) {
    fixture::Entries entries = fixture::workbook_parts({""});
    // Replaces the whole part, since the text brings its own XML declaration and worksheet
    // element.
    set_part(entries, "xl/worksheets/sheet1.xml", billion_laughs);
    const SheetRead read = read_sheet(entries);
    EXPECT_TRUE(read.rows.empty());
    // The damage is the DOCTYPE, which comes before the sheet's data, and not the cell that uses
    // lol9.
    EXPECT_EQ(read.error, xlsx::damaged_part("xl/worksheets/sheet1.xml", Damage::doctype));
}

// Every truncation and a spread of single-byte changes of a sheet that uses most
// features: each read ends with rows or with a damaged part or sheet, never a crash (run it under
// the sanitizers to see the difference).
TEST(SheetErrors, MangledSheetsEndInRowsOrAnError) {
    // The second row and its cells carry no references, so their places must be counted: the
    // formula cell falls on B2, where its ref starts, and B3 below uses the same shared formula.
    const std::string sheet =
        R"(<row r="1" spans="1:5"><c r="A1" t="s"><v>1</v></c><c r="B1" s="1"><v>44931.5</v></c>)"
        R"(<c r="C1" t="inlineStr"><is><r><t>x</t></r><rPh><t>y</t></rPh></is></c><c r="D1" t="b"><v>1</v></c></row>)"
        R"(<row><c t="d"><v>2023-01-05T10:00:00</v></c><c><f t="shared" ref="B2:B3" si="0">A1+$B$1</f><v>1</v></c></row>)"
        R"(<row r="3"><c r="B3"><f t="shared" si="0"/><v>2</v></c><c r="C3" t="e"><v>#N/A</v></c></row>)";
    // Style 1 has format id 22, a date-time, so B1 takes the path of a date and not that of a
    // plain number.
    const fixture::Entries entries =
        fixture::workbook_parts({sheet}, shared_strings_part({"<t>a</t>", "<t>b</t>"}), styles_part({}, {0, 22}));
    const std::string& original = part(entries, "xl/worksheets/sheet1.xml");
    // The NUL is not allowed in XML, and \xC3 starts a UTF-8 character that the next byte of the
    // sheet does not finish.
    const char replacements[] = {'<', '>', '"', '&', '/', '0', '9', 'r', '\0', '\xC3'};
    std::size_t failures = 0;
    // Steps of 3 against 10 replacements reach each of them in turn: 0, 3, 6, 9, 2, 5, 8, 1, 4, 7.
    for (std::size_t at = 0; at < original.size(); at += 3) {
        for (int variant = 0; variant < 2; ++variant) {
            fixture::Entries mangled = entries;
            std::string content = original;
            // Variant 0 keeps the first `at` bytes, which is an empty part at 0; variant 1 keeps
            // the length and changes one byte.
            if (variant == 0) content.resize(at);
            else content[at] = replacements[at % sizeof(replacements)];
            set_part(mangled, "xl/worksheets/sheet1.xml", content);
            const SheetRead read = read_sheet(mangled);
            ASSERT_TRUE(read.opened);
            if (read.error) ++failures;
            const ErrorKind kind = read.error.kind;
            // No error is allowed too, since a changed byte, such as another digit in a value, can
            // leave a valid sheet.
            ASSERT_TRUE(kind == ErrorKind::none || kind == ErrorKind::part_damaged || kind == ErrorKind::sheet_damaged)
                << read.error;
        }
    }
    // A sheet of 301 bytes has 101 truncations, enough to pass 100. One of 300 has exactly 100, so
    // there at least one changed byte must fail as well.
    EXPECT_GT(failures, original.size() / 3);  // every truncation at least is damaged
}

}  // namespace
