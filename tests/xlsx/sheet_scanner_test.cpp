// The rows of a worksheet are read by a scanner of our own, with expat before and after
// them and in its place for whatever the scanner leaves alone. Each case here is read
// twice from the same bytes: once as it is, and once with a comment right after
// <sheetData>, which leaves the whole part to expat. Both reads must give the same rows
// and the same error, letter for letter (the comment takes the place of as many blanks,
// so even line and column numbers agree).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/xlsx/read_helper.h"
#include "xlsx/messages.h"

namespace {

using namespace xlsx_test;

const std::string main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

fixture::Entries sheet_with_body(const std::string& root_attributes, const std::string& filler,
                                 const std::string& body) {
    fixture::Entries entries = fixture::workbook_parts(
        {""}, shared_strings_part({"<t>a</t>", "<t>b</t>"}), styles_part({}, {0, 14, 22}));
    set_part(entries, "xl/worksheets/sheet1.xml",
             R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
             "<worksheet xmlns=\"" + main_ns + "\"" + root_attributes + "><dimension ref=\"A1\"/><sheetData>" +
                 filler + body + "</sheetData><pageMargins left=\"0.7\"/></worksheet>");
    return entries;
}

std::string describe(const SheetRead& read) {
    std::string text = xlsx::message::to_dutch(read.error) + " |";
    for (const xlsx::Row& row : read.rows) {
        text += " " + std::to_string(row.number) + ":";
        for (const xlsx::Cell& cell : row.cells) {
            text += " " + std::to_string(cell.column) + "=";
            std::visit(
                [&text](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::monostate>) text += "()";
                    else if constexpr (std::is_same_v<T, std::string>) text += "'" + v + "'";
                    else if constexpr (std::is_same_v<T, xlsx::DateTime>) text += "date" + std::to_string(v.day);
                    else text += std::to_string(v);
                },
                cell.value);
        }
    }
    return text;
}

// Reads `body` both ways; returns the fast read's description, after checking that expat
// alone gives the same.
std::string read_both_ways(const std::string& body, const std::string& root_attributes = "") {
    const SheetRead fast = read_sheet(sheet_with_body(root_attributes, "       ", body));
    const SheetRead expat = read_sheet(sheet_with_body(root_attributes, "<!---->", body));
    EXPECT_EQ(describe(fast), describe(expat)) << body;
    return describe(fast);
}

struct Case {
    const char* label;
    std::string body;
    std::string expected;  // the description both reads give
};

TEST(SheetScanner, EveryFormReadsAsExpatReadsIt) {
    const std::string ns = " xmlns:x=\"" + main_ns + "\" xmlns:o=\"urn:other\"";
    const std::vector<Case> cases = {
        {"plain cells", R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="s"><v>1</v></c></row>)", " | 1: 1=1 2='b'"},
        {"attributes in any order and quoting", R"(<row spans='1:2' r='2'><c t="s" r='B2' s="0"><v>0</v></c></row>)",
         " | 2: 2='a'"},
        {"blanks around = and before >", "<row r = \"3\" ><c\n r=\"A3\"\t><v >5</v ></c ></row\n>", " | 3: 1=5"},
        {"prefixed elements", R"(<x:row r="1"><x:c r="A1"><x:v>7</x:v></x:c></x:row>)", " | 1: 1=7"},
        // The reader knows attributes by their local name, whatever their prefix.
        {"prefixed attribute", R"(<row r="1" o:x="9"><c r="A1" o:t="s"><v>1</v></c></row>)", " | 1: 1='b'"},
        {"entities and character references",
         R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a&amp;b&lt;&gt;&quot;&apos;&#65;&#x42;&#x20AC;&#128512;</t></is></c></row>)",
         " | 1: 1='a&b<>\"'AB\xE2\x82\xAC\xF0\x9F\x98\x80'"},
        {"line ends in text", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb\rc\nd&#13;</t></is></c></row>",
         " | 1: 1='a\nb\nc\nd\r'"},
        {"UTF-8 text", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Lo\xC3\xAF" "c \xE2\x82\xAC \xF0\x9F\x98\x80</t></is></c></row>",
         " | 1: 1='Lo\xC3\xAF" "c \xE2\x82\xAC \xF0\x9F\x98\x80'"},
        {"empty elements", R"(<row r="1"><c r="A1"/><c r="B1"><v/></c></row><row r="2"/>)", " | 1: 1=() 2=()"},
        {"CDATA", R"(<row r="1"><c r="A1" t="inlineStr"><is><t><![CDATA[<b>&]]></t></is></c></row>)",
         " | 1: 1='<b>&'"},
        {"comment and processing instruction",
         R"(<row r="1"><!-- x --><c r="A1"><?pi x?><v>1</v></c></row>)", " | 1: 1=1"},
        {"tab in an attribute", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"\tpreserve\">x</t></is></c></row>",
         " | 1: 1='x'"},
        {"reference in an attribute", R"(<row r="&#49;"><c r="A1"><v>1</v></c></row>)", " | 1: 1=1"},
        {"namespace declared in the rows", R"(<row r="1" xmlns:y="urn:y" y:a="1"><c r="A1"><v>1</v></c></row>)",
         " | 1: 1=1"},
        {"rows before a comment are handed out once",
         R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row><!----><row r="3"><c r="A3"><v>3</v></c></row>)",
         " | 1: 1=1 2: 1=2 3: 1=3"},
        {"a second sheetData after the first",
         R"(<row r="1"><c r="A1"><v>1</v></c></row></sheetData><sheetData><row r="2"><c r="A2"><v>1</v></c></row>)",
         " | 1: 1=1 2: 1=1"},
        {"non-ASCII element name", "<row r=\"1\"><c r=\"A1\"><v>1</v><\xC3\xA9/></c></row>", " | 1: 1=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(read_both_ways(c.body, ns), c.expected);
    }
}

// Ill-formed rows: both reads stop with the same error (expat's, with its line and column).
TEST(SheetScanner, IllFormedRowsFailAsExpatFailsThem) {
    const std::vector<std::string> bodies = {
        R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>1</x></c></row>)",
        R"(<row r="1"><c r="A1" r="B1"><v>1</v></c></row>)",
        R"(<row r="1"><c r="A1" x:r="B1" y:r="C1"><v>1</v></c></row>)",  // x and y are one namespace
        R"(<row r="1"><c r="A1"><v>1</v></c></row><z:row r="2"/>)",       // unbound prefix
        R"(<row r="1"><c r="A1"r="B1"><v>1</v></c></row>)",
        R"(<row r="1"><c r="A1"><v>1&nbsp;</v></c></row>)",
        R"(<row r="1"><c r="A1"><v>1&#0;</v></c></row>)",
        R"(<row r="1"><c r="A1"><v>1&#xD800;</v></c></row>)",
        R"(<row r="1"><c r="A1"><v>1&#x110000;</v></c></row>)",
        R"(<row r="1"><c r="A1"><v>1]]>2</v></c></row>)",
        "<row r=\"1\"><c r=\"A1\"><v>1\x01</v></c></row>",
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xC3</t></is></c></row>",
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xED\xA0\x80</t></is></c></row>",
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xEF\xBF\xBE</t></is></c></row>",
        R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2" t="x<"><v>1</v></c></row>)",
        R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2">)",
        R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1"><c r="B1"><v>1</v></c></row>)",
        R"(<row r="1"><c r="A1"><v>abc</v></c></row>)",
        R"(<row r="1"><c r="A1" s='1"2'><v>1</v></c></row>)",  // the other quote inside a value
    };
    const std::string ns = " xmlns:x=\"" + main_ns + "\" xmlns:y=\"" + main_ns + "\"";
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const std::string read = read_both_ways(body, ns);
        EXPECT_NE(read.substr(0, read.find(" |")), "") << "no error";
    }
}

// A sheet larger than the scanner's window, with texts that cross its edge and one tag
// longer than the whole window: the rows come out whole and in order.
TEST(SheetScanner, LargeSheetsCrossTheWindowEdgeIntact) {
    std::string body;
    for (int r = 1; r <= 6000; ++r) {
        const std::string ref = std::to_string(r);
        body += "<row r=\"" + ref + "\"><c r=\"A" + ref + "\" t=\"inlineStr\"><is><t>naam &amp; " +
                std::string(static_cast<std::size_t>(r % 97), 'x') + "\xC3\xA9</t></is></c><c r=\"B" + ref +
                "\"><v>" + std::to_string(r * 7) + ".25</v></c></row>";
    }
    const std::string read = read_both_ways(body);
    EXPECT_EQ(read.substr(0, 2), " |");
    EXPECT_NE(read.find(" 6000: 1='naam & " + std::string(6000 % 97, 'x') + "\xC3\xA9' 2=42000.250000"),
              std::string::npos);

    const std::string long_tag = "<row r=\"1\" spans=\"" + std::string(300 * 1024, '1') + "\"><c r=\"A1\"><v>1</v></c></row>";
    EXPECT_EQ(read_both_ways(long_tag + "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row>"), " | 1: 1=1 2: 1=2");
}

// Every truncation and single-byte change of a sheet with most features reads alike both
// ways: the same rows up to the same error.
TEST(SheetScanner, MangledRowsReadAsExpatReadsThem) {
    const std::string body =
        R"(<row r="1" spans="1:4"><c r="A1" t="s"><v>1</v></c><c r="B1" s="1"><v>44931.5</v></c>)"
        R"(<c r="C1" t="inlineStr"><is><r><t>x&amp;y</t></r><rPh><t>z</t></rPh></is></c></row>)"
        R"(<row><c t="b"><v>1</v></c><c><f t="shared" ref="B2:B3" si="0">A1+$B$1</f><v>1</v></c></row>)"
        R"(<x:row r="3"><x:c r="B3"><x:f t="shared" si="0"/><x:v>2</x:v></x:c></x:row>)";
    const std::string ns = " xmlns:x=\"" + main_ns + "\"";
    const char replacements[] = {'<', '>', '"', '&', '/', ':', '0', 'r', '\0', '\xC3', ']', '\r'};
    for (std::size_t at = 0; at < body.size(); ++at) {
        SCOPED_TRACE(at);
        read_both_ways(body.substr(0, at), ns);
        std::string changed = body;
        changed[at] = replacements[at % sizeof replacements];
        read_both_ways(changed, ns);
    }
}

}  // namespace
