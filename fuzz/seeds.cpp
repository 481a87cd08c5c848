/*
 * Builds the starting inputs of the fuzz targets: small XLSX packages, templates written by the
 * program's own library, and INI texts. The cell helpers return XML text, row and sheet wrap it,
 * package adds the parts that tie the sheets together, and stored_zip turns the entries into the
 * bytes of a seed. Cells refer to shared strings and styles by position, so those texts and the
 * cells that use them have to change together.
 */
#include "fuzz/seeds.h"

#include <filesystem>
#include <functional>
#include <string>

#include "fuzz/scratch.h"
#include "fuzz/zip_bytes.h"
#include "fields/catalogue.h"
#include "templates/input_template.h"
#include "templates/print_template.h"

namespace fuzz {
namespace {

const std::string main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Ends in a slash because the kind of relationship, such as "worksheet" or "styles", is put right
// behind it.
const std::string rel_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A package whose worksheets hold the given sheet XML (whole parts), with a shared-string
// part and a styles part when given.
Entries package(const std::vector<std::string>& sheets, const std::string& shared_strings,
                const std::string& styles, const std::string& workbook_properties = "") {
    // The optional properties go in ahead of the sheets element, where the workbook schema wants
    // them.
    std::string workbook = "<workbook xmlns=\"" + main_ns + "\" xmlns:r=\"" + rel_ns + "\">" +
                           workbook_properties + "<sheets>";
    std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Entries entries;
    // Names a content type per file extension only. What tells a worksheet from a styles part is
    // the type of its relationship.
    entries.emplace_back("[Content_Types].xml",
                         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    entries.emplace_back("_rels/.rels",
                         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"" + rel_type + "officeDocument\" Target=\"xl/workbook.xml\"/>"
                         "</Relationships>");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // One number ties the pieces together: the first sheet is Blad1, with relationship rId1
        // and target worksheets/sheet1.xml, which is relative to xl/. The loop further down must
        // number its entries the same way.
        const std::string n = std::to_string(i + 1);
        workbook += "<sheet name=\"Blad" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel_type + "worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
    }
    // An empty text leaves out both the relationship and the part, so that neither points at
    // nothing. The letters in rIdS and rIdT keep them apart from the numbered sheet ids.
    if (!shared_strings.empty())
        rels += "<Relationship Id=\"rIdS\" Type=\"" + rel_type + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    if (!styles.empty()) rels += "<Relationship Id=\"rIdT\" Type=\"" + rel_type + "styles\" Target=\"styles.xml\"/>";
    entries.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
    entries.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    for (std::size_t i = 0; i < sheets.size(); ++i)
        entries.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", sheets[i]);
    if (!shared_strings.empty()) entries.emplace_back("xl/sharedStrings.xml", shared_strings);
    if (!styles.empty()) entries.emplace_back("xl/styles.xml", styles);
    return entries;
}

// `before` lands ahead of sheetData, the place for a dimension element. Both texts go in as they
// are.
std::string sheet(const std::string& rows, const std::string& before = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet xmlns=\"" + main_ns + "\">" +
           before + "<sheetData>" + rows + "</sheetData></worksheet>";
}

// Cells: a number, a shared string by index, an inline string, a date serial in style 1.
std::string number_cell(const std::string& ref, const std::string& value) {
    return "<c r=\"" + ref + "\"><v>" + value + "</v></c>";
}
// The index counts from 0 in shared_strings: 3 gives "Antwerpen".
std::string shared_cell(const std::string& ref, int index) {
    return "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
}
// The text is not escaped, so a caller has to write an ampersand or an angle bracket as an entity
// itself.
std::string inline_cell(const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}
// Style 1 is the second xf in `styles`, the one with the date format; without it the serial would
// read as a plain number.
std::string date_cell(const std::string& ref, const std::string& serial) {
    return "<c r=\"" + ref + "\" s=\"1\"><v>" + serial + "</v></c>";
}
std::string row(int number, const std::string& cells) {
    return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

// The order is fixed by the cells that use it: a string put in the middle shifts the ones after
// it, so new ones go at the end, with both counts raised. Entry 6 is split over two runs and reads
// "Dienst Lonen"; its rPh part is a phonetic hint and not part of the text. main_ns has to stay
// defined above this, since constants in one file are initialised from top to bottom.
const std::string shared_strings =
    "<sst xmlns=\"" + main_ns + "\" count=\"8\" uniqueCount=\"8\">"
    "<si><t>BELCOTAX</t></si><si><t>Bakkerijgroep Lindeveld &amp; Beukenhof Vzw</t></si>"
    "<si><t>Kerkstraat 12</t></si><si><t>Antwerpen</t></si><si><t>03 234 56 78</t></si>"
    "<si><t>0412345678</t></si><si><r><t>Dienst </t></r><r><t>Lonen</t></r><rPh><t>x</t></rPh></si>"
    "<si><t xml:space=\"preserve\">lonen@lindeveld.be</t></si></sst>";

// Two cell formats: 0 is the general one and 1 uses number format 164, declared here as a
// day-month-year date.
const std::string styles =
    "<styleSheet xmlns=\"" + main_ns + "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
    "</numFmts><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/></cellXfs>"
    "</styleSheet>";

// One value per row in column C, with the unused rows left out. Number cells and shared strings
// are mixed on purpose of coverage: C11 holds 2000 as a number, while C14 holds 0412345678 as
// text, which keeps its leading zero.
std::string general_sheet() {
    return sheet(row(1, inline_cell("A1", "Algemene gegevens")) + row(3, number_cell("C3", "2023")) +
                 row(4, shared_cell("C4", 0)) + row(5, number_cell("C5", "1")) + row(9, shared_cell("C9", 1)) +
                 row(10, shared_cell("C10", 2)) + row(11, number_cell("C11", "2000")) +
                 row(12, shared_cell("C12", 3)) + row(13, shared_cell("C13", 4)) + row(14, shared_cell("C14", 5)) +
                 row(19, shared_cell("C19", 6)) + row(20, shared_cell("C20", 7)) + row(25, number_cell("C25", "1")));
}

// The worked example's two employees; without a surname in row 5 when `with_error`.
std::string fiche_sheet(bool with_error) {
    // Cells stand in column order and empty ones are left out, so the reader has to place them by
    // their reference. The date serial 31048 in H4 is 1 January 1985.
    const std::string row4 =
        number_cell("A4", "85010112345") + inline_cell("B4", "Voorbeeld") + inline_cell("C4", "Els") +
        inline_cell("D4", "Molenstraat 5") + number_cell("E4", "2000") + shared_cell("F4", 3) +
        number_cell("G4", "150") + date_cell("H4", "31048") + number_cell("O4", "12.5") +
        number_cell("P4", "231.25") + number_cell("Q4", "150") + number_cell("S4", "32500.55") +
        number_cell("T4", "7250.1") + inline_cell("U4", "A") + number_cell("V4", "120");
    // With the error, B5 is missing altogether and not merely empty. M5 has a fraction:
    // 45260.65625 is 30 November 2023 at 15:45, since 0.65625 of a day is 15.75 hours.
    const std::string row5 =
        (with_error ? std::string() : inline_cell("B5", "Proefmans")) + inline_cell("C5", "Marc") +
        inline_cell("D5", "Rue de la Gare 8") + inline_cell("F5", "Rijsel") + number_cell("G5", "111") +
        date_cell("H5", "33069") + inline_cell("I5", "Brugge") + inline_cell("J5", "59000") +
        inline_cell("K5", "TIN4477120") + date_cell("L5", "44986") + date_cell("M5", "45260.65625") +
        number_cell("N5", "0") + number_cell("R5", "89.99") + number_cell("S5", "21000") +
        number_cell("T5", "4321.5") + number_cell("W5", "60.4") + number_cell("X5", "25.5") +
        number_cell("Y5", "10");
    // Row 2 is absent; the headings are in row 3 and the employees start in row 4.
    return sheet(row(1, inline_cell("A1", "Fiches 281.10")) +
                 row(3, inline_cell("A3", "nationaal nummer") + inline_cell("B3", "naam")) + row(4, row4) +
                 row(5, row5));
}

// Most of the ways a cell can be written, in a prefixed part of a 1904 workbook.
std::string forms_sheet() {
    // The same namespace as main_ns, here bound to the prefix x, so a reader must go by namespace
    // and not by bare tag names. The second row and its cells carry no references and take the
    // next free places, A2 to C2, which is why its shared formula names B2:B3. XFD3 is an empty
    // cell in the last column a sheet can have. A1 takes shared string 1, so the package needs the
    // shared-string part.
    const std::string x = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    return "<x:worksheet xmlns:x=\"" + x + "\"><x:dimension ref=\"A1:D3\"/><x:sheetData>"
           "<x:row r=\"1\" spans=\"1:5\"><x:c r=\"A1\" t=\"s\"><x:v>1</x:v></x:c><x:c r=\"B1\" s=\"1\"><x:v>44931.5</x:v></x:c>"
           "<x:c r=\"C1\" t=\"inlineStr\"><x:is><x:r><x:t>a</x:t></x:r><x:rPh><x:t>b</x:t></x:rPh></x:is></x:c>"
           "<x:c r=\"D1\" t=\"b\"><x:v>1</x:v></x:c></x:row>"
           "<x:row><x:c t=\"d\"><x:v>2023-01-05T10:00:00</x:v></x:c><x:c><x:f t=\"shared\" ref=\"B2:B3\" si=\"0\">A1+$B$1</x:f>"
           "<x:v>1</x:v></x:c><x:c t=\"str\"><x:f>\"a\"&amp;\"b\"</x:f><x:v>ab</x:v></x:c></x:row>"
           "<x:row r=\"3\"><x:c r=\"B3\"><x:f t=\"shared\" si=\"0\"/><x:v>2</x:v></x:c><x:c r=\"C3\" t=\"e\"><x:v>#N/A</x:v></x:c>"
           "<x:c r=\"D3\"><x:v>-1.5E-7</x:v></x:c><x:c r=\"XFD3\"/></x:row></x:sheetData></x:worksheet>";
}

// The library writes to a path, not to memory, so the bytes pass through a scratch file that is
// removed again. A failed write aborts the seed maker.
std::string written_by_library(const std::function<bool(const std::filesystem::path&)>& write,
                               const std::string& name) {
    const std::filesystem::path path = scratch_folder() / name;
    require(write(path), "the library writes the seed");
    std::string bytes = read_bytes(path);
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace

std::vector<Seed> workbook_seeds() {
    const std::string header_sheet = sheet(row(1, inline_cell("A1", "titel")));
    // The third workbook counts dates from 1904, which moves a serial 1462 days on: 44931.5 in its
    // B1 is noon on 6 January 2027, against 5 January 2023 in the 1900 system.
    std::vector<Seed> seeds{
        {"voorbeeld.xlsx", stored_zip(package({general_sheet(), fiche_sheet(false)}, shared_strings, styles))},
        {"voorbeeld-met-fouten.xlsx",
         stored_zip(package({general_sheet(), fiche_sheet(true)}, shared_strings, styles))},
        {"celvormen.xlsx", stored_zip(package({forms_sheet(), header_sheet}, shared_strings, styles,
                                              "<workbookPr date1904=\"1\"/>"))},
    };
    // The input template of every income year: they differ in columns O, P and Z.
    for (const fields::IncomeYear& year : fields::income_years) {
        const std::string name = "invoersjabloon-" + std::to_string(year.year) + ".xlsx";
        // The lambda holds the year by reference, which is fine because it is called within the
        // same turn of the loop.
        const auto write = [&year](const std::filesystem::path& p) { return templates::write_input_template(p, year); };
        seeds.push_back({name, written_by_library(write, name)});
    }
    return seeds;
}

std::vector<Seed> template_seeds() {
    const std::string header = row(1, inline_cell("A1", "naam") + inline_cell("B1", "adres"));
    // Besides the library's own template there are a sheet with gaps between its rows next to an
    // empty second sheet, a package without shared strings or styles, and the prefixed sheet, this
    // time with 1900 dates.
    return {
        {"afdruksjabloon.xlsx", written_by_library(templates::write_print_template, "afdruksjabloon.xlsx")},
        // A dimension to widen and empty formatted rows below the header.
        {"lege-rijen.xlsx",
         stored_zip(package({sheet(header + "<row r=\"2\" s=\"1\" customFormat=\"1\"/><row r=\"7\" ht=\"20\"/>",
                                   "<dimension ref=\"A1:B1\"/>"),
                             sheet("")},
                            shared_strings, styles))},
        {"leeg-blad.xlsx",
         stored_zip(package({"<worksheet xmlns=\"" + main_ns + "\"><dimension ref=\"A1\"/><sheetData/></worksheet>"},
                            "", ""))},
        {"voorvoegsel.xlsx", stored_zip(package({forms_sheet()}, shared_strings, styles))},
    };
}

std::vector<Seed> settings_seeds() {
    // The second text has a byte order mark, CRLF line ends, a comment, a foreign section, and a
    // colon where the others use an equals sign. The third puts a key ahead of any section, then
    // gives the same key twice, first with an empty value.
    return {
        {"debug.ini", "[LOGLEVEL]\nlevel = DEBUG\n"},
        {"windows.ini", "\xEF\xBB\xBF; instellingen\r\n[ander]\r\nx: 1\r\n\r\n[LOGLEVEL]\r\nLevel : INFO\r\n"},
        {"fout.ini", "level = DEBUG\n[LOGLEVEL]\nlevel=\nlevel=DEBUG\n"},
    };
}

}  // namespace fuzz
