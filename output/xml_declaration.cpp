/*
 * Turns the general sheet, the fiche rows and the control totals into the XML declaration, driven
 * by three ordered tables: opening_items, fiche_items and closing_items. open_document writes the
 * head and leaves six containers open, append_fiche_record adds one record per call inside them,
 * and close_document writes the totals and closes the containers, so the calls must come in that
 * order. general_texts, fiche_texts and total_texts walk the same tables and collect the texts
 * before escaping, so that the checks see what the document will hold. An element added to a table
 * thus reaches both the writing and the checks.
 */
#include "output/xml_declaration.h"

#include <charconv>
#include <optional>

#include "input/conversions.h"
#include "output/characters.h"

namespace output {

using namespace input;  // CellValue, FicheRow, GeneralData and the position constants
using fields::DeclarationText;
using fields::DeclarationTexts;
using fields::Element;
using fields::TextKind;
namespace el = fields::el;

namespace {

// ---- writing lines ------------------------------------------------------------------

void append_line(std::string& out, std::string_view text) {
    out.append(text);
    // A bare line feed is enough: the XML writer's file is in text mode, which makes it CR LF on
    // Windows. A carriage return added here would come out twice there.
    out.push_back('\n');
}

void append_start_tag(std::string& out, std::string_view name) {
    // Names go out unescaped, here and in the functions below, because they come from the element
    // definitions in the code and not from the workbook.
    out.push_back('<');
    out.append(name);
    out.append(">\n");
}

void append_end_tag(std::string& out, std::string_view name) {
    out.append("</");
    out.append(name);
    out.append(">\n");
}

// One text element on its own line; the text is escaped here.
void append_element(std::string& out, std::string_view name, std::string_view text) {
    out.push_back('<');
    out.append(name);
    out.push_back('>');
    append_escaped(out, text);
    out.append("</");
    out.append(name);
    out.append(">\n");
}

void append_integer_element(std::string& out, std::string_view name, std::int64_t value) {
    append_element(out, name, std::to_string(value));
}

// ---- the employer name --------------------------------------------------------------

constexpr std::size_t naamnl1_length = 28;
// Counted from the start of the name, so the second part holds at most 41 - 28 = 13 characters.
constexpr std::size_t naamnl2_end = 41;

// Byte offset after the first `count` code points of UTF-8 `text` (or its size). A code
// point starts at every byte that is not a continuation byte 10xxxxxx.
std::size_t code_point_offset(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes are passed over, so in valid UTF-8 the offset never falls inside a
        // character. For "Café X" and count 4 the two bytes of the é count once, and the result is
        // 5, the offset of the space.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen == count) return i;
        ++seen;
    }
    // Reached when the text has `count` characters or fewer; general_item_text takes the full size
    // as the sign that nothing is left for the second part.
    return text.size();
}

// ---- the containers ------------------------------------------------------------------

// The elements that hold other elements; they carry no text, so they have no length.
constexpr Element tag_Verzendingen{"Verzendingen", 0};
constexpr Element tag_Verzending{"Verzending", 0};
constexpr Element tag_Aangiften{"Aangiften", 0};
constexpr Element tag_Aangifte{"Aangifte", 0};
constexpr Element tag_Opgaven{"Opgaven", 0};
constexpr Element tag_Opgave32510{"Opgave32510", 0};
constexpr Element tag_Fiche28110{"Fiche28110", 0};

// ---- the sending and declaration records --------------------------------------------

// Where an item of the general part of the document takes its text from.
enum class General {
    start_tag,
    cell,            // value text of a general-sheet cell
    cell_if_filled,  // the same, left out when the cell is not filled
    fixed,           // a text the system supplies
    run_date,        // v0011_aanmaakdatum
    name_part1,      // a1011_naamnl1: the first 28 characters of C9
    name_part2,      // a1012_naamnl2: characters 29 to 41, only for longer names
};

// The kind decides which pointer is read: `cell` for the cell kinds and both name parts, `fixed`
// for the fixed texts. An item must supply the pointer its kind needs, since general_item_text
// dereferences it without a test.
struct GeneralItem {
    General kind;
    const Element* element;
    CellValue GeneralData::*cell = nullptr;
    const char* fixed = nullptr;
};

// Serves the run date as well as the containers, since both need no more than a kind and an
// element.
constexpr GeneralItem tag(General kind, const Element* element) { return {kind, element}; }
constexpr GeneralItem cell(const Element* element, CellValue GeneralData::*member) {
    return {General::cell, element, member};
}
constexpr GeneralItem fixed(const Element* element, const char* text) {
    return {General::fixed, element, nullptr, text};
}

// The order here is the order in the document. Each of the six start tags needs its end tag in
// closing_items, in reverse order. One cell may feed several elements: the cell v0014_naam fills
// the element of that name whole, and a1011_naamnl1 and a1012_naamnl2 in parts.
const GeneralItem opening_items[] = {
    tag(General::start_tag, &tag_Verzendingen),
    tag(General::start_tag, &tag_Verzending),
    cell(&el::v0002_inkomstenjaar, &GeneralData::v0002_inkomstenjaar),
    cell(&el::v0010_bestandtype, &GeneralData::v0010_bestandtype),
    tag(General::run_date, &el::v0011_aanmaakdatum),
    cell(&el::v0012_sequentieelnr, &GeneralData::v0012_sequentieelnr),
    cell(&el::v0014_naam, &GeneralData::v0014_naam),
    cell(&el::v0015_adres, &GeneralData::v0015_adres),
    cell(&el::v0016_postcode, &GeneralData::v0016_postcode),
    cell(&el::v0017_gemeente, &GeneralData::v0017_gemeente),
    cell(&el::v0018_telefoonnummer, &GeneralData::v0018_telefoonnummer),
    cell(&el::v0021_contactpersoon, &GeneralData::v0021_contactpersoon),
    fixed(&el::v0022_taalcode, input::v0022_taalcode),
    cell(&el::v0023_emailadres, &GeneralData::v0023_emailadres),
    cell(&el::v0024_nationaalnr, &GeneralData::v0024_nationaalnr),
    fixed(&el::v0025_typeenvoi, input::v0025_typeenvoi),
    fixed(&el::v0028_landwoonplaats, input::v0028_landwoonplaats),
    {General::cell_if_filled, &el::v0030_nationaalnummer, &GeneralData::v0030_nationaalnummer},
    tag(General::start_tag, &tag_Aangiften),
    tag(General::start_tag, &tag_Aangifte),
    cell(&el::a1002_inkomstenjaar, &GeneralData::v0002_inkomstenjaar),
    cell(&el::a1005_registratienummer, &GeneralData::v0024_nationaalnr),
    cell(&el::a1007_division, &GeneralData::a1007_division),
    {General::name_part1, &el::a1011_naamnl1, &GeneralData::v0014_naam},
    {General::name_part2, &el::a1012_naamnl2, &GeneralData::v0014_naam},
    cell(&el::a1013_adresnl, &GeneralData::v0015_adres),
    cell(&el::a1014_postcodebelgisch, &GeneralData::v0016_postcode),
    cell(&el::a1015_gemeente, &GeneralData::v0017_gemeente),
    fixed(&el::a1016_landwoonplaats, input::a1016_landwoonplaats),
    cell(&el::a1017_telefoonnummer, &GeneralData::v0018_telefoonnummer),
    cell(&el::a1019_contactpersoon, &GeneralData::v0021_contactpersoon),
    fixed(&el::a1020_taalcode, input::a1020_taalcode),
    cell(&el::a1038_emailadres, &GeneralData::v0023_emailadres),
    tag(General::start_tag, &tag_Opgaven),
    tag(General::start_tag, &tag_Opgave32510),
};

// The text of a text item, or false when the item is left out.
bool general_item_text(const GeneralData& general, const GeneralItem& item, std::string& text) {
    // The buffer is shared between items and append_value_text adds to it, so without this the
    // previous item's text would run into the next.
    text.clear();
    switch (item.kind) {
    case General::start_tag:
        return false;
    case General::cell:
        // An empty cell still returns true here, so its element is written; cell_if_filled is the
        // kind that drops it.
        input::append_value_text(text, general.*item.cell);
        return true;
    case General::cell_if_filled:
        if (!input::filled(general.*item.cell)) return false;
        input::append_value_text(text, general.*item.cell);
        return true;
    case General::fixed:
        text = item.fixed;
        return true;
    case General::run_date:
        text = general.v0011_aanmaakdatum;
        return true;
    case General::name_part1:
    case General::name_part2: {
        // Cut on the cell's own text; the parts are escaped each on their own later, so
        // that an "&" near the cut never splits an escape.
        const std::string name = input::value_text(general.*item.cell);
        // With 28 characters or fewer the cut equals the size of the name: part 1 is the whole
        // name and part 2 is left out. With 50, part 1 has characters 1 to 28, part 2 has 29 to
        // 41, and the last nine are in neither part.
        const std::size_t cut = code_point_offset(name, naamnl1_length);
        if (item.kind == General::name_part1) {
            text = name.substr(0, cut);
            return true;
        }
        if (cut >= name.size()) return false;
        text = name.substr(cut, code_point_offset(name, naamnl2_end) - cut);
        return true;
    }
    }
    return false;
}

void append_general_item(std::string& out, const GeneralData& general, const GeneralItem& item,
                         std::string& text) {
    // Start tags are handled first because general_item_text answers false for them, which would
    // leave the container out. `text` is scratch space lent by the caller.
    if (item.kind == General::start_tag) append_start_tag(out, item.element->name);
    else if (general_item_text(general, item, text)) append_element(out, item.element->name, text);
}

// ---- the closing records ------------------------------------------------------------

enum class Closing { end_tag, cell, fixed, total };

// The kind decides which of `cell`, `fixed` and `total` is read, and the other pointers stay null.
// text_kind matters to total_texts alone, since close_document writes each total as a plain
// integer.
struct ClosingItem {
    Closing kind;
    const Element* element;
    CellValue GeneralData::*cell = nullptr;
    const char* fixed = nullptr;
    std::int64_t (*total)(const ControlTotals&) = nullptr;
    TextKind text_kind = TextKind::number;  // of a total: a count or a sum of cents
};

// n is a count of sheet rows, far from the end of the int64 range.
std::int64_t aantalrecords(const ControlTotals& t) { return t.n + 2; }
// With n = 10, r8010_aantalrecords is 12 and r9011_totaalaantalrecords is 14.
std::int64_t totaalaantalrecords(const ControlTotals& t) { return t.n + 4; }
std::int64_t sequence_sum(const ControlTotals& t) { return t.r8011_controletotaal; }
std::int64_t control_sum(const ControlTotals& t) { return t.r8012_controletotaal; }
std::int64_t withholding_sum(const ControlTotals& t) { return t.r8013_totaalvoorheffingen; }

// End tags run from the innermost container outwards, mirroring opening_items. The three sums are
// written twice, before Aangifte closes and again before Verzending closes, through the same
// functions, so the two sets cannot differ.
const ClosingItem closing_items[] = {
    {Closing::end_tag, &tag_Opgave32510},
    {Closing::end_tag, &tag_Opgaven},
    {Closing::cell, &el::r8002_inkomstenjaar, &GeneralData::v0002_inkomstenjaar},
    {Closing::cell, &el::r8005_registratienummer, &GeneralData::v0024_nationaalnr},
    {Closing::cell, &el::r8007_division, &GeneralData::a1007_division},
    {Closing::total, &el::r8010_aantalrecords, nullptr, nullptr, aantalrecords},
    {Closing::total, &el::r8011_controletotaal, nullptr, nullptr, sequence_sum},
    {Closing::total, &el::r8012_controletotaal, nullptr, nullptr, control_sum, TextKind::cents},
    {Closing::total, &el::r8013_totaalvoorheffingen, nullptr, nullptr, withholding_sum, TextKind::cents},
    {Closing::end_tag, &tag_Aangifte},
    {Closing::end_tag, &tag_Aangiften},
    {Closing::cell, &el::r9002_inkomstenjaar, &GeneralData::v0002_inkomstenjaar},
    {Closing::fixed, &el::r9010_aantallogbestanden, nullptr, input::r9010_aantallogbestanden},
    {Closing::total, &el::r9011_totaalaantalrecords, nullptr, nullptr, totaalaantalrecords},
    {Closing::total, &el::r9012_controletotaal, nullptr, nullptr, sequence_sum},
    {Closing::total, &el::r9013_controletotaal, nullptr, nullptr, control_sum, TextKind::cents},
    {Closing::total, &el::r9014_controletotaal, nullptr, nullptr, withholding_sum, TextKind::cents},
    {Closing::end_tag, &tag_Verzending},
    {Closing::end_tag, &tag_Verzendingen},
};

// ---- the fiche record ---------------------------------------------------------------

enum class Fiche {
    general,          // value text of a general-sheet cell
    fixed,            // a text the system supplies
    volgnr,           // the record's sequence number
    text,             // value text of the row's cell, always written
    text_if_filled,   // value text, only when the cell is filled
    national_number,  // national number text, only when filled
    date,             // write_date, only when filled
    km,               // roundkm, only when filled
    cents_if_filled,  // the cents of the cell, only when filled
    computed,         // a total in cents, always written
};

// Items of these kinds are written whether or not their cell is filled.
constexpr bool written_when_empty(Fiche kind) {
    // General, fixed, volgnr and computed items leave pos at 0, so a test of their cell would look
    // at an unrelated column and could drop the element by accident. `text` is listed for another
    // reason: its element is written even when its own cell is empty.
    return kind == Fiche::general || kind == Fiche::fixed || kind == Fiche::volgnr || kind == Fiche::text ||
           kind == Fiche::computed;
}

// Which of a fiche's computed totals an item carries.
enum class Total { f10_2062, f10_2077, f10_2059 };

struct FicheItem {
    Fiche kind;
    const Element* element;
    // Indexes both the row's values and the cents. Kinds that use no column keep 0, which gives
    // fiche_item_text a cell to refer to, though they never use it.
    std::size_t pos = 0;
    CellValue GeneralData::*cell = nullptr;
    const char* fixed = nullptr;
    Total total = Total::f10_2062;
    // The element is its column's own: written only in a year whose column feeds it.
    bool own = false;
};

constexpr FicheItem from_general(const Element* element, CellValue GeneralData::*member) {
    return {Fiche::general, element, 0, member};
}
constexpr FicheItem from_system(const Element* element, const char* text) {
    return {Fiche::fixed, element, 0, nullptr, text};
}
// Sets `own`, so in_year asks the year's schema before the element is written. The f10_2131 item
// in the table is built without this function and therefore appears in any year, as long as its
// cell is filled.
constexpr FicheItem from_row(Fiche kind, const Element* element, std::size_t pos) {
    return {.kind = kind, .element = element, .pos = pos, .own = true};
}
constexpr FicheItem amount(const Element* element, std::size_t pos) {
    return from_row(Fiche::cents_if_filled, element, pos);
}
// `own` stays false and no cell is tested, so the total is written in every year, as "0" when it
// is zero.
constexpr FicheItem computed(const Element* element, Total total) {
    return {.kind = Fiche::computed, .element = element, .total = total};
}

// Every element a fiche record can hold, in the schema's order, which is the same in every
// year: a year's record leaves out the columns' elements that the year does not feed.
const FicheItem fiche_items[] = {
    from_general(&el::f2002_inkomstenjaar, &GeneralData::v0002_inkomstenjaar),
    from_general(&el::f2005_registratienummer, &GeneralData::v0024_nationaalnr),
    from_general(&el::f2007_division, &GeneralData::a1007_division),
    from_system(&el::f2008_typefiche, f2008_typefiche),
    {Fiche::volgnr, &el::f2009_volgnummer},
    from_row(Fiche::national_number, &el::f2011_nationaalnr, pos_f2011_nationaalnr),
    from_row(Fiche::date, &el::f2012_geboortedatum, pos_f2012_geboortedatum),
    from_row(Fiche::text, &el::f2013_naam, pos_f2013_naam),
    from_row(Fiche::text, &el::f2015_adres, pos_f2015_adres),
    from_row(Fiche::text_if_filled, &el::f2016_postcodebelgisch, pos_f2016_postcodebelgisch),
    from_row(Fiche::text, &el::f2017_gemeente, pos_f2017_gemeente),
    from_row(Fiche::text, &el::f2018_landwoonplaats, pos_f2018_landwoonplaats),
    from_system(&el::f2027_taalcode, f2027_taalcode),
    from_system(&el::f2028_typetraitement, f2028_typetraitement),
    from_system(&el::f2029_enkelopgave325, f2029_enkelopgave325),
    from_row(Fiche::text_if_filled, &el::f2105_birthplace, pos_f2105_birthplace),
    from_row(Fiche::text_if_filled, &el::f2112_buitenlandspostnummer, pos_f2112_buitenlandspostnummer),
    from_row(Fiche::text, &el::f2114_voornamen, pos_f2114_voornamen),
    from_row(Fiche::text_if_filled, &el::f10_2041_overheidspersoneel, pos_f10_2041_overheidspersoneel),
    from_row(Fiche::date, &el::f10_2055_datumvanindienstt, pos_f10_2055_datumvanindienstt),
    from_row(Fiche::date, &el::f10_2056_datumvanvertrek, pos_f10_2056_datumvanvertrek),
    from_row(Fiche::km, &el::f10_2058_km, pos_f10_2058_km),
    computed(&el::f10_2059_totaalcontrole, Total::f10_2059),
    amount(&el::f10_2060_gewonebezoldiginge, pos_f10_2060_gewonebezoldiginge),
    computed(&el::f10_2062_totaal, Total::f10_2062),
    amount(&el::f10_2071_totalevergoeding, pos_f10_2071_totalevergoeding),
    amount(&el::f10_2074_bedrijfsvoorheffing, pos_f10_2074_bedrijfsvoorheffing),
    amount(&el::f10_2076_voordelenaardbedrag, pos_f10_2076_voordelenaardbedrag),
    computed(&el::f10_2077_totaal, Total::f10_2077),
    amount(&el::f10_2078_compensationamountwithoutstandards, pos_f10_2078_compensationamountwithoutstandards),
    amount(&el::f10_2086_openbaargemeenschap, pos_f10_2086_openbaargemeenschap),
    amount(&el::f10_2088_andervervoermiddel, pos_f10_2088_andervervoermiddel),
    from_row(Fiche::text_if_filled, &el::f10_2099_aard, pos_f10_2099_aard),
    from_row(Fiche::text_if_filled, &el::f10_2109_fiscaalidentificat, pos_f10_2109_fiscaalidentificat),
    // The employer's withholding tax repeats column T.
    {.kind = Fiche::cents_if_filled, .element = &el::f10_2131_bedrijfsvoorheffingvanwerkgever,
     .pos = pos_f10_2074_bedrijfsvoorheffing},
    amount(&el::f10_2200_compensationwithstandards, pos_f10_2200_compensationwithstandards),
    amount(&el::f10_2201_compensationwithdocuments, pos_f10_2201_compensationwithdocuments),
    amount(&el::f10_2207_travelbicycleorspeedpedelec, pos_f10_2071_totalevergoeding),
    amount(&el::f10_2208_benefitprovisionbicycleorspeedpedelec, pos_f10_2208_benefitprovisionbicycleorspeedpedelec),
    from_row(Fiche::km, &el::f10_2226_kmzone2207, pos_f10_2058_km),
};

// True when the year's record has the item.
bool in_year(const fields::IncomeYear& year, const FicheItem& item) {
    if (!item.own) return true;
    // The size is tested first because a year's schema can be shorter than the highest position.
    // Comparing the element as well as the position matters where one column has two items:
    // pos_f10_2071_totalevergoeding is shared by f10_2071 and f10_2207, and the year's schema
    // names the one to write. Elements are compared by address, so both tables must point at the
    // same definition.
    return item.pos < year.schema_28110.size() && year.schema_28110[item.pos].element == item.element;
}

// The columns behind a computed total of the year, for the length check's line.
std::span<const std::size_t> total_columns(const fields::IncomeYear& year, Total total) {
    // The span owns nothing, so the year's column lists must outlive the texts that fiche_texts
    // gives them to.
    switch (total) {
    case Total::f10_2062: return year.totals.f10_2062_totaal;
    case Total::f10_2077: return year.totals.f10_2077_totaal;
    case Total::f10_2059: return year.totals.f10_2059_columns;
    }
    return {};
}

// The totals arrive ready in FicheAmounts and nothing is added up here, so append_fiche_record and
// fiche_texts give the same figure for the same amounts.
std::int64_t total_cents(const FicheAmounts& amounts, Total total) {
    switch (total) {
    case Total::f10_2062: return amounts.rek_f10_2062_totaal;
    case Total::f10_2077: return amounts.rek_f10_2077_totaal;
    case Total::f10_2059: return amounts.rek_f10_2059_totaalcontrole;
    }
    return 0;
}

void append_integer(std::string& text, std::int64_t value) {
    // The longest int64 text, -9223372036854775808, has 20 characters, so to_chars cannot run out
    // of room and its error code needs no test.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// The text of a fiche item, or false when the item is left out.
bool fiche_item_text(const GeneralData& general, const FicheRow& row, std::int64_t volgnr,
                     const FicheAmounts& amounts, const FicheItem& item, std::string& text) {
    text.clear();
    const CellValue& value = row.values[item.pos];
    // Past this line, the kinds that written_when_empty does not name can count on a filled cell.
    if (!written_when_empty(item.kind) && !input::filled(value)) return false;

    switch (item.kind) {
    case Fiche::general:
        input::append_value_text(text, general.*item.cell);
        return true;
    case Fiche::fixed:
        text = item.fixed;
        return true;
    case Fiche::volgnr:
        append_integer(text, volgnr);
        return true;
    case Fiche::text:
    case Fiche::text_if_filled:
        input::append_value_text(text, value);
        return true;
    case Fiche::national_number:
        text = input::national_number_text(value);
        return true;
    case Fiche::date:
        // Validation lets only dates through; anything else would show as itself.
        if (const auto* date = std::get_if<input::DateTime>(&value))
            text = input::write_date(*date);
        else
            input::append_value_text(text, value);
        return true;
    case Fiche::km:
        // roundkm is called with a number only; any other filled cell goes out as its own text.
        if (std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value))
            append_integer(text, input::roundkm(value));
        else
            input::append_value_text(text, value);
        return true;
    case Fiche::cents_if_filled:
        // The cell decides whether the element exists, and the computed cents supply its value.
        // 123456 cents become "123456", without a decimal point; a filled cell worth 0 gives "0",
        // while an empty cell gives no element.
        append_integer(text, amounts.cents[item.pos]);
        return true;
    case Fiche::computed:
        append_integer(text, total_cents(amounts, item.total));
        return true;
    }
    return false;
}

// A character XML 1.0 has no place for, even as a character reference.
bool xml_refuses(char32_t code) {
    // Of the characters below 0x20 only tab, line feed and carriage return pass: 0x09 is accepted,
    // 0x0B refused.
    if (code < 0x20) return code != '\t' && code != '\n' && code != '\r';
    // The range 0xD800 to 0xDFFF holds the UTF-16 surrogates, which are no characters on their
    // own.
    return code == 0xFFFE || code == 0xFFFF || (code >= 0xD800 && code <= 0xDFFF);
}

}  // namespace

// append_escaped copies the refused characters through unchanged, so a text has to be tested with
// this before it is written.
std::optional<fields::Uncarried> xml_first_uncarried(std::string_view text) { return first_refused(text, xml_refuses); }

// Works byte by byte, which suits UTF-8: each byte of a multi-byte character is 0x80 or higher and
// cannot equal one of the three characters replaced. Quotes stay as they are because the text
// lands in element content, not in an attribute. Text that was already escaped would be escaped a
// second time.
void append_escaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        default: out.push_back(c);
        }
    }
}

void open_document(std::string& out, const GeneralData& general) {
    // XML allows nothing before this line, not even a space. The function appends and does not
    // clear `out`, so the caller must not have put any text ahead of it.
    append_line(out, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    std::string text;
    for (const GeneralItem& item : opening_items) append_general_item(out, general, item, text);
}

void append_fiche_record(std::string& out, const fields::IncomeYear& year, const GeneralData& general,
                         const FicheRow& row, std::int64_t volgnr, const FicheAmounts& amounts) {
    append_start_tag(out, tag_Fiche28110.name);
    std::string text;
    // in_year must hold even for a filled cell: without it a filled kilometre column would give
    // both f10_2058_km and f10_2226_kmzone2207. Items left out by either test leave no empty
    // element behind.
    for (const FicheItem& item : fiche_items)
        if (in_year(year, item) && fiche_item_text(general, row, volgnr, amounts, item, text))
            append_element(out, item.element->name, text);
    append_end_tag(out, tag_Fiche28110.name);
}

void close_document(std::string& out, const GeneralData& general, const ControlTotals& totals) {
    for (const ClosingItem& item : closing_items) {
        switch (item.kind) {
        case Closing::end_tag:
            append_end_tag(out, item.element->name);
            break;
        case Closing::cell:
            append_element(out, item.element->name, input::value_text(general.*item.cell));
            break;
        case Closing::fixed:
            append_element(out, item.element->name, item.fixed);
            break;
        case Closing::total:
            // Sums go out in whole cents, like the amounts in the fiches.
            append_integer_element(out, item.element->name, item.total(totals));
            break;
        }
    }
}

// Collects the texts that do not change from row to row, so that they need checking only once per
// sending. The previous contents of `texts` are dropped.
void general_texts(const GeneralData& general, DeclarationTexts& texts) {
    texts.clear();
    std::string text;
    for (const GeneralItem& item : opening_items)
        if (general_item_text(general, item, text)) texts.add({item.element, text, TextKind::text, item.cell});
    static const FicheRow no_row;
    const FicheAmounts no_amounts;
    // These items recur in each fiche with the same text, so they are collected here and
    // fiche_texts skips them.
    for (const FicheItem& item : fiche_items)
        if (item.kind == Fiche::general && fiche_item_text(general, no_row, 0, no_amounts, item, text))
            texts.add({item.element, text, TextKind::text, item.cell});
    for (const ClosingItem& item : closing_items) {
        // Totals are passed over, because they are known only from the control totals; total_texts
        // collects them.
        if (item.kind == Closing::cell)
            texts.add({item.element, input::value_text(general.*item.cell), TextKind::text, item.cell});
        else if (item.kind == Closing::fixed)
            texts.add({item.element, item.fixed});
    }
}

void fiche_texts(const fields::IncomeYear& year, const FicheRow& row, std::int64_t volgnr, const FicheAmounts& amounts,
                 DeclarationTexts& texts) {
    texts.clear();
    // Never read, because the test for Fiche::general comes first in the condition below and ends
    // it before fiche_item_text is called.
    static const GeneralData no_general;
    std::string text;
    for (const FicheItem& item : fiche_items) {
        if (item.kind == Fiche::general || !in_year(year, item) ||
            !fiche_item_text(no_general, row, volgnr, amounts, item, text))
            continue;
        DeclarationText found{item.element, text};
        // Sets what a check needs besides the text: whether it is a number or cents, and which
        // columns it comes from.
        switch (item.kind) {
        case Fiche::volgnr: found.kind = TextKind::number; break;
        // The column list points at the pos inside fiche_items, which lives as long as the
        // program. Looping over copies of the items instead of references would leave these
        // pointers dangling.
        case Fiche::km: found.kind = TextKind::number; found.columns = {&item.pos, 1}; break;
        case Fiche::cents_if_filled: found.kind = TextKind::cents; found.columns = {&item.pos, 1}; break;
        // A total has no column of its own, so it names the columns the year adds up for it.
        case Fiche::computed: found.kind = TextKind::cents; found.columns = total_columns(year, item.total); break;
        // A fixed text comes from no column, so the list stays empty.
        case Fiche::fixed: break;
        // Texts, dates and national numbers keep the default kind and name their single column.
        default: found.columns = {&item.pos, 1}; break;
        }
        texts.add(found);
    }
}

void total_texts(const ControlTotals& totals, DeclarationTexts& texts) {
    texts.clear();
    std::string text;
    for (const ClosingItem& item : closing_items) {
        // Cells and fixed texts of the closing part are already collected by general_texts.
        if (item.kind != Closing::total) continue;
        // append_integer adds to the buffer: without this, totals 12 and 78 would be collected as
        // "12" and "1278".
        text.clear();
        append_integer(text, item.total(totals));
        texts.add({item.element, text, item.text_kind});
    }
}

}  // namespace output
