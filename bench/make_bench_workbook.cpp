// Writes a benchmark input: a workbook of N fiche rows that passes every rule, the print
// template beside it, a copy of the workbook whose last row holds one bad cell, and the
// control totals the declaration must end with.
//
//   make_bench_workbook FOLDER ROWS
//   make_bench_workbook FOLDER stray
//
// FOLDER receives lonen.xlsx, lonen_fout.xlsx, 28110_GEN_PRINT.xlsx and totals.txt; with
// "stray" only lonen.xlsx, the bundled example with one character in the fiche sheet's
// last cell A1048576 (a slip of the finger after Ctrl+Down), and the print template.
//
// The workbook is written by our own small package writer, not by libxlsxwriter: its
// constant-memory mode stores texts inline, while the sheets we are asked to read come
// from Excel, which keeps every text in the shared-string table. So we write what Excel
// writes: shared strings with the repetition of a real payroll (surnames, first names,
// towns and streets recur; addresses and foreign tax numbers are mostly unique), numbers
// in shortest round-trip form, dates as serial numbers with a date style, and rows with
// Excel's spans attribute. The rows are generated into a temporary file and deflated by
// libzip, so even 1,048,573 rows cost little memory.
#include <zip.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "examples/worked_example.h"
#include "fields/catalogue.h"
#include "files/files.h"
#include "input/fiche_row.h"
#include "output/print_line.h"
#include "templates/input_template.h"
#include "templates/print_template.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t first_row = 4;
constexpr std::uint32_t last_possible_row = 1048576;

// ---- deterministic choices ------------------------------------------------------------

// splitmix64: the same workbook on every platform, unlike the standard distributions.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    bool percent(std::uint32_t p) { return below(100) < p; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(static_cast<std::uint32_t>(N))];
    }
};

// ---- the pools the texts are drawn from -------------------------------------------------

constexpr const char* surname_stems[] = {
    "Peeters", "Janssens", "Maes", "Jacobs", "Mertens", "Willems", "Claes", "Goossens", "Wouters", "De Smet",
    "Dubois", "Lambert", "Dupont", "Martin", "Simon", "Leroy", "Hermans", "Aerts", "Lemmens", "Verhoeven",
    "Van Damme", "De Backer", "Michiels", "Desmet", "Coppens", "Vermeulen", "Pauwels", "Van den Broeck",
    "Stevens", "Smets", "Verstraete", "Baert", "Cools", "Segers", "Verbruggen", "Renard", "Lejeune", "Moens",
    "Wuyts", "D'Hondt"};
constexpr const char* surname_tails[] = {"", "-Claes", "-Dubois", "-Maes", "-Segers", " de Wilde", "-Bosmans",
                                         "-Van Acker", "-Gilles", "-Leclercq", "-Nys", "-Hendrickx"};
constexpr const char* first_names[] = {
    "Jan",   "Els",   "Marc",  "Sofie", "Luc",     "An",     "Pieter", "Lotte", "Bart",   "Nathalie", "Tom",
    "Emma",  "Koen",  "Lisa",  "Wim",   "Sarah",   "Dirk",   "Julie",  "Geert", "Laura",  "Kris",     "Marie",
    "Peter", "Eline", "Joris", "Hanne", "Stijn",   "Inge",   "Thomas", "Ann",   "Jeroen", "Lien",     "Olivier",
    "Chloé", "Noah",  "Louis", "Lucas", "Zoë",     "Arthur", "Jules",  "Mila",  "Amélie", "Rune",     "Ilias",
    "Sara",  "Ayoub", "Yasmine", "Mohamed", "Fatima", "Ahmed"};
constexpr const char* street_stems[] = {
    "Kerk", "Molen", "Stations", "School", "Dorps", "Kapel", "Nieuw", "Hoog", "Beuken", "Linden", "Eiken",
    "Berken", "Wilgen", "Kastanje", "Brug", "Veld", "Heide", "Bos", "Meer", "Water", "Zand", "Steen", "Koning",
    "Koningin", "Prins", "Leopold", "Albert", "Boomgaard", "Bloemen", "Tuin"};
constexpr const char* street_kinds[] = {"straat", "laan", "weg", "plein", "dreef", "steenweg", "lei", "baan"};

struct Town {
    int postcode;
    const char* name;
};
constexpr Town towns[] = {
    {1000, "Brussel"},     {2000, "Antwerpen"},  {2800, "Mechelen"},   {3000, "Leuven"},
    {3500, "Hasselt"},     {8000, "Brugge"},     {9000, "Gent"},       {9300, "Aalst"},
    {8500, "Kortrijk"},    {2300, "Turnhout"},   {1800, "Vilvoorde"},  {3800, "Sint-Truiden"},
    {8400, "Oostende"},    {9100, "Sint-Niklaas"}, {2500, "Lier"},     {4000, "Luik"},
    {5000, "Namen"},       {6000, "Charleroi"},  {7000, "Bergen"},     {1300, "Waver"},
    {3600, "Genk"},        {2400, "Mol"},        {9200, "Dendermonde"}, {8800, "Roeselare"},
    {2200, "Herentals"},   {3200, "Aarschot"},   {1500, "Halle"},      {9400, "Ninove"},
    {8900, "Ieper"},       {3290, "Diest"}};

struct ForeignTown {
    int country;  // the administration's country code
    const char* postcode;
    const char* name;
};
constexpr ForeignTown foreign_towns[] = {
    {111, "59000", "Rijsel"},        {111, "59200", "Tourcoing"},  {111, "75011", "Parijs"},
    {129, "4331 AB", "Middelburg"},  {129, "4511 AA", "Sluis"},    {129, "5611 AB", "Eindhoven"},
    {129, "1012 AB", "Amsterdam"},   {103, "52062", "Aken"},       {103, "50667", "Keulen"},
    {113, "L-1234", "Luxemburg"},    {113, "L-9530", "Wiltz"},     {111, "62100", "Calais"}};

constexpr const char* birthplaces[] = {"Antwerpen", "Gent", "Brugge", "Leuven", "Hasselt", "Luik",
                                       "Charleroi", "Namen", "Aalst", "Mechelen", "Kortrijk", "Oostende",
                                       "Rijsel", "Maastricht", "Aken", "Casablanca", "Istanbul", "Kinshasa"};
constexpr const char* aard_codes[] = {"A", "B", "C", "D", "E", "AB", "AC", "BD", "ABC", "K", "Z"};

// ---- one fiche row ----------------------------------------------------------------------

// A cell of the fiche sheet as it will be stored.
struct Cell {
    enum class Kind { none, text, number, date } kind = Kind::none;
    std::string text;     // text: the string itself
    double number = 0.0;  // number: written in shortest round-trip form
    int serial = 0;       // date: serial day number (1900 system)
};

// Control totals in cents, summed exactly as the declaration sums them.
struct Totals {
    std::int64_t n = 0;
    std::int64_t r8011 = 0;
    std::int64_t r8012 = 0;
    std::int64_t r8013 = 0;
};

// The rule the declaration applies: the amount times 100 in double precision, halves to
// even. nearbyint rounds that way in the default rounding mode.
std::int64_t cents_of(double amount) { return static_cast<std::int64_t>(std::nearbyint(amount * 100.0)); }

// Serial day number of a date in the 1900 system (valid from March 1900 on).
int serial_of(int year, int month, int day) {
    // Days from the civil calendar's epoch, then moved to Excel's 1899-12-30.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int days_since_1970 = era * 146097 + doe - 719468;
    return days_since_1970 + 25569;
}

// A Belgian national number: yymmdd, a counter, and the check of the 97-modulus (with a
// 2 in front for those born from 2000 on). Stored as a number, so a leading zero is lost,
// as it is in a real workbook.
std::int64_t national_number(int year, int month, int day, std::uint32_t counter) {
    const std::int64_t base = (year % 100) * 10000000LL + month * 100000LL + day * 1000LL + counter;
    const std::int64_t checked = year >= 2000 ? 2000000000LL + base : base;
    return base * 100 + (97 - checked % 97);
}

// An amount with cents: mostly euros and cents, sometimes whole euros stored as an integer.
Cell amount(Random& random, std::uint32_t min_euros, std::uint32_t max_euros) {
    Cell cell;
    cell.kind = Cell::Kind::number;
    const std::int64_t euros = min_euros + random.below(max_euros - min_euros + 1);
    const bool whole = random.percent(15);
    const std::int64_t cents = whole ? 0 : random.below(100);
    cell.number = static_cast<double>(euros * 100 + cents) / 100.0;
    return cell;
}

Cell text(std::string value) {
    Cell cell;
    cell.kind = Cell::Kind::text;
    cell.text = std::move(value);
    return cell;
}

Cell number(double value) {
    Cell cell;
    cell.kind = Cell::Kind::number;
    cell.number = value;
    return cell;
}

Cell date(int year, int month, int day) {
    Cell cell;
    cell.kind = Cell::Kind::date;
    cell.serial = serial_of(year, month, day);
    return cell;
}

using Row = std::array<Cell, 25>;

// Columns by letter, as the fiche sheet lays them out.
enum Column { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y };

void make_row(Random& random, std::uint32_t index, Row& row) {
    for (Cell& cell : row) cell = Cell{};
    const int birth_year = 1958 + static_cast<int>(random.below(47));
    const int birth_month = 1 + static_cast<int>(random.below(12));
    const int birth_day = 1 + static_cast<int>(random.below(28));
    const bool foreign = random.percent(10);

    row[B] = text(std::string(random.pick(surname_stems)) + random.pick(surname_tails));
    row[C] = text(random.pick(first_names));
    row[D] = text(std::string(random.pick(street_stems)) + random.pick(street_kinds) + " " +
                  std::to_string(1 + random.below(250)));
    if (!foreign) {
        const Town& town = random.pick(towns);
        row[A] = number(static_cast<double>(national_number(birth_year, birth_month, birth_day, 1 + index % 997)));
        row[E] = number(town.postcode);
        row[F] = text(town.name);
        row[G] = number(150);
        if (random.percent(60)) row[H] = date(birth_year, birth_month, birth_day);
        if (random.percent(40)) row[I] = text(random.pick(birthplaces));
    } else {
        const ForeignTown& town = random.pick(foreign_towns);
        if (random.percent(30))
            row[A] = number(static_cast<double>(national_number(birth_year, birth_month, birth_day, 1 + index % 997)));
        row[F] = text(town.name);
        row[G] = number(town.country);
        row[H] = date(birth_year, birth_month, birth_day);
        row[I] = text(random.pick(birthplaces));
        row[J] = text(town.postcode);
        row[K] = text("TIN" + std::to_string(1000000 + index));
    }
    if (random.percent(20)) row[L] = date(2023, 1 + static_cast<int>(random.below(12)), 1);
    if (random.percent(10)) row[M] = date(2023, 1 + static_cast<int>(random.below(12)), 28);
    if (random.percent(30)) row[N] = number(random.below(2));
    if (random.percent(15)) {
        // Whole or half kilometres: the declaration rounds them up.
        row[O] = number(static_cast<double>(2 + random.below(60)) + (random.percent(50) ? 0.5 : 0.0));
        row[P] = amount(random, 50, 1500);
    }
    if (random.percent(20)) row[Q] = amount(random, 100, 2500);
    if (random.percent(5)) row[R] = amount(random, 50, 900);
    row[S] = amount(random, 8000, 95000);
    row[T] = amount(random, 1000, 30000);
    if (random.percent(25)) {
        row[U] = text(random.pick(aard_codes));
        row[V] = amount(random, 100, 6000);
    }
    if (random.percent(8)) row[W] = amount(random, 20, 2000);
    if (random.percent(6)) row[X] = amount(random, 20, 1500);
    if (random.percent(5)) row[Y] = amount(random, 20, 1500);
}

std::int64_t cents_if_given(const Cell& cell) { return cell.kind == Cell::Kind::number ? cents_of(cell.number) : 0; }

// f10_2059_totaalcontrole counts S, V, Q and R twice (once more through the two sums).
void count_row(const Row& row, Totals& totals) {
    ++totals.n;
    totals.r8011 += totals.n;
    const auto c = [&row](Column column) { return cents_if_given(row[column]); };
    totals.r8012 += 2 * (c(S) + c(V) + c(Q) + c(R)) + c(P) + c(T) + c(W);
    if (row[T].kind != Cell::Kind::none) totals.r8013 += c(T);
}

// ---- sheet XML --------------------------------------------------------------------------

class SharedStrings {
public:
    std::uint32_t index_of(const std::string& text) {
        ++count_;
        const auto [it, added] = index_.try_emplace(text, static_cast<std::uint32_t>(order_.size()));
        if (added) order_.push_back(&it->first);
        return it->second;
    }
    std::string part() const;

private:
    std::unordered_map<std::string, std::uint32_t> index_;
    std::vector<const std::string*> order_;
    std::uint64_t count_ = 0;
};

void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
}

std::string SharedStrings::part() const {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
        std::to_string(count_) + "\" uniqueCount=\"" + std::to_string(order_.size()) + "\">";
    for (const std::string* text : order_) {
        xml += "<si><t>";
        append_escaped(xml, *text);
        xml += "</t></si>";
    }
    xml += "</sst>";
    return xml;
}

template <typename Number>
void append_number(std::string& out, Number value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void append_reference(std::string& out, int column, std::uint32_t row) {
    out.push_back(static_cast<char>('A' + column));
    append_number(out, row);
}

// The cell formats of the project's input template, which a clerk fills in: each column
// has its number format, so every cell Excel writes there carries its style index.
enum Style { no_style = 0, date_style = 1, text_style = 2, whole_style = 3, amount_style = 4 };
constexpr Style column_styles[25] = {
    whole_style,  text_style,   text_style,   text_style,   whole_style,  text_style,   whole_style,
    date_style,   text_style,   text_style,   text_style,   date_style,   date_style,   whole_style,
    no_style,     amount_style, amount_style, amount_style, amount_style, amount_style, text_style,
    amount_style, amount_style, amount_style, amount_style};

void append_cell(std::string& out, int column, std::uint32_t row, const Cell& cell, SharedStrings& strings,
                 Style style) {
    if (cell.kind == Cell::Kind::none) return;
    out += "<c r=\"";
    append_reference(out, column, row);
    out += '"';
    if (style != no_style) {
        out += " s=\"";
        append_number(out, static_cast<int>(style));
        out += '"';
    }
    switch (cell.kind) {
        case Cell::Kind::text:
            out += " t=\"s\"><v>";
            append_number(out, strings.index_of(cell.text));
            break;
        case Cell::Kind::number:
            out += "><v>";
            append_number(out, cell.number);
            break;
        case Cell::Kind::date:
            out += "><v>";
            append_number(out, cell.serial);
            break;
        case Cell::Kind::none: break;
    }
    out += "</v></c>";
}

void append_row(std::string& out, std::uint32_t number, const Row& row, SharedStrings& strings) {
    out += "<row r=\"";
    append_number(out, number);
    out += "\" spans=\"1:25\" x14ac:dyDescent=\"0.25\">";
    for (int column = 0; column < 25; ++column)
        append_cell(out, column, number, row[column], strings, column_styles[column]);
    out += "</row>";
}

constexpr std::string_view sheet_head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac\" "
    "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">";
constexpr std::string_view sheet_tail =
    "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
    "footer=\"0.3\"/></worksheet>";

// The benchmark's workbook is one of income 2023, whose fiche sheet has columns A to Y.
constexpr int bench_year = 2023;

// The employer's data in column C of the general sheet.
struct GeneralCell {
    std::uint32_t row;
    const char* text;  // nullptr: a number
    double number;
};
constexpr GeneralCell general_cells[] = {
    {3, nullptr, bench_year},
    {4, "BELCOTAX", 0},
    {5, nullptr, 1},
    {9, "Bouwgroep Schelde & Leie Logistiek", 0},
    {10, "Industrieweg 120", 0},
    {11, nullptr, 9000},
    {12, "Gent", 0},
    {13, "09 234 56 78", 0},
    {14, "0412345678", 0},
    {19, "Dienst Personeel", 0},
    {20, "lonen@schelde-leie.be", 0},
    {25, nullptr, 1},
};

std::string general_sheet(SharedStrings& strings) {
    std::string xml(sheet_head);
    xml += "<dimension ref=\"C3:C25\"/><sheetData>";
    for (const GeneralCell& g : general_cells) {
        xml += "<row r=\"" + std::to_string(g.row) + "\"><c r=\"C" + std::to_string(g.row) + "\"";
        if (g.text) {
            xml += " t=\"s\"><v>" + std::to_string(strings.index_of(g.text)) + "</v></c></row>";
        } else {
            xml += "><v>";
            append_number(xml, g.number);
            xml += "</v></c></row>";
        }
    }
    xml += sheet_tail;
    return xml;
}

// ---- the package ------------------------------------------------------------------------

constexpr const char* content_types =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet2.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "<Override PartName=\"/xl/sharedStrings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
    "</Types>";

constexpr const char* package_rels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

constexpr const char* workbook_xml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<workbookPr defaultThemeVersion=\"164011\"/><sheets>"
    "<sheet name=\"Algemeen\" sheetId=\"1\" r:id=\"rId1\"/>"
    "<sheet name=\"Fische28110\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";

constexpr const char* workbook_rels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet2.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId4\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";

constexpr const char* styles_xml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "</cellXfs></styleSheet>";

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Writes one package: the small parts from memory, the fiche sheet from `sheet_file`.
bool write_package(const fs::path& target, const std::string& general, const std::string& strings,
                   const fs::path& sheet_file) {
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(files::library_path(target).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) return false;
    struct Part {
        const char* name;
        std::string_view bytes;
    };
    const Part parts[] = {
        {"[Content_Types].xml", content_types}, {"_rels/.rels", package_rels},
        {"xl/workbook.xml", workbook_xml},      {"xl/_rels/workbook.xml.rels", workbook_rels},
        {"xl/styles.xml", styles_xml},          {"xl/worksheets/sheet1.xml", general},
        {"xl/sharedStrings.xml", strings},
    };
    for (const Part& p : parts) {
        // The buffers outlive zip_close below, so libzip need not copy them.
        zip_source_t* source = zip_source_buffer(archive.get(), p.bytes.data(), p.bytes.size(), 0);
        if (!source || zip_file_add(archive.get(), p.name, source, ZIP_FL_ENC_UTF_8) < 0) return false;
    }
    zip_source_t* sheet = zip_source_file(archive.get(), sheet_file.string().c_str(), 0, -1);
    if (!sheet) return false;
    const zip_int64_t index = zip_file_add(archive.get(), "xl/worksheets/sheet2.xml", sheet, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(sheet);
        return false;
    }
    // Level 6, about what Excel itself uses: the reader's inflate time depends on it.
    const auto count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 6);
    if (zip_close(archive.get()) != 0) return false;
    archive.release();
    return true;
}

bool write_text(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

// The bundled example as typed into the input template, plus one stray character in the
// sheet's very last row: every row between is an empty fiche row.
int write_stray_cell(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    templates::FillIn example = examples::worked_fill_in(bench_year);
    example.fiches[{static_cast<int>(last_possible_row), 0}] = std::string("x");
    if (!templates::write_input_template(folder / "lonen.xlsx", fields::income_year(bench_year), &example) ||
        !templates::write_print_template(folder / output::print_template_name)) {
        std::fprintf(stderr, "make_bench_workbook: cannot write the workbooks in %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[2]) == "stray") return write_stray_cell(files::arguments(argc, argv).front());
    std::uint64_t rows = 0;
    if (argc != 3 || std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), rows).ec != std::errc() ||
        rows == 0 || rows > last_possible_row - first_row + 1) {
        std::fprintf(stderr, "usage: make_bench_workbook FOLDER ROWS (1 to %u), or FOLDER stray\n",
                     last_possible_row - first_row + 1);
        return 2;
    }
    const fs::path folder = files::arguments(argc, argv).front();
    std::error_code ec;
    fs::create_directories(folder, ec);

    SharedStrings strings;
    const std::string general = general_sheet(strings);
    const fs::path sheet_file = folder / "fiche-sheet.xml.tmp";
    files::File sheet_handle = files::open(sheet_file, "wb");
    std::FILE* sheet = sheet_handle.release();
    if (!sheet) {
        std::fprintf(stderr, "make_bench_workbook: cannot write %s\n", sheet_file.string().c_str());
        return 1;
    }

    const auto last_row = static_cast<std::uint32_t>(first_row + rows - 1);
    std::string xml(sheet_head);
    xml += "<dimension ref=\"A2:Y" + std::to_string(last_row) + "\"/><sheetViews><sheetView workbookViewId=\"0\"/>"
           "</sheetViews><sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/><sheetData>";
    xml += "<row r=\"2\" spans=\"1:25\" x14ac:dyDescent=\"0.25\">";
    const auto& columns = fields::income_year(bench_year).schema_28110;
    for (int column = 0; column < 25; ++column)
        append_cell(xml, column, 2, text(std::string(columns[static_cast<std::size_t>(column)].field_id)), strings,
                    no_style);
    xml += "</row>";

    Random random{20230101};
    Totals totals;
    Row row;
    bool ok = true;
    std::uint64_t written = 0;  // bytes in the file so far
    const auto flush = [&]() {
        ok = ok && std::fwrite(xml.data(), 1, xml.size(), sheet) == xml.size();
        written += xml.size();
        xml.clear();
    };
    std::uint64_t last_row_offset = 0;  // where the last row starts: the bad copy cuts there
    for (std::uint32_t number = first_row; number <= last_row && ok; ++number) {
        make_row(random, number - first_row, row);
        count_row(row, totals);
        if (number == last_row) {
            flush();
            last_row_offset = written;
        }
        append_row(xml, number, row, strings);
        if (xml.size() >= (1u << 20) || number == last_row) flush();
    }
    ok = ok && std::fwrite(sheet_tail.data(), 1, sheet_tail.size(), sheet) == sheet_tail.size();

    // The copy with errors: the last row's ordinary pay (column S) holds a text, so the
    // run reads and checks every row and then stops.
    Row bad = row;
    bad[S] = text(std::string(surname_stems[0]));
    std::string bad_row;
    append_row(bad_row, last_row, bad, strings);
    const std::string strings_part = strings.part();

    ok = std::fclose(sheet) == 0 && ok;
    ok = ok && write_package(folder / "lonen.xlsx", general, strings_part, sheet_file);
    if (ok) {
        fs::resize_file(sheet_file, last_row_offset, ec);
        std::FILE* again = ec ? nullptr : files::open(sheet_file, "ab").release();
        ok = again != nullptr && std::fwrite(bad_row.data(), 1, bad_row.size(), again) == bad_row.size() &&
             std::fwrite(sheet_tail.data(), 1, sheet_tail.size(), again) == sheet_tail.size();
        if (again) ok = std::fclose(again) == 0 && ok;
        ok = ok && write_package(folder / "lonen_fout.xlsx", general, strings_part, sheet_file);
    }
    fs::remove(sheet_file, ec);
    ok = ok && templates::write_print_template(folder / output::print_template_name);

    const std::string expected = "rows " + std::to_string(totals.n) + "\n" +
                                 "r8010_aantalrecords " + std::to_string(totals.n + 2) + "\n" +
                                 "r8011_controletotaal " + std::to_string(totals.r8011) + "\n" +
                                 "r8012_controletotaal " + std::to_string(totals.r8012) + "\n" +
                                 "r8013_totaalvoorheffingen " + std::to_string(totals.r8013) + "\n";
    ok = ok && write_text(folder / "totals.txt", expected);
    if (!ok) {
        std::fprintf(stderr, "make_bench_workbook: cannot write the workbooks in %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
