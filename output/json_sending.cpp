#include "output/json_sending.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "fields/sending.h"
#include "input/conversions.h"
#include "output/characters.h"
#include "output/euro_amount.h"

namespace output {

using namespace input;  // CellValue, FicheRow, GeneralData and the position constants
using nlohmann::json;
namespace sending = fields::sending;

namespace {

// ---- values ---------------------------------------------------------------------------------

std::string text_of(const CellValue& cell) { return input::value_text(cell); }

// "YYYY-MM-DD".
std::string iso_date(const DateTime& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// Euros as the JSON number of the cents, exactly their decimal. An amount past what the
// sending can write exactly is the checks' to refuse before anything is written; should one
// reach the writer, the run fails rather than write it rounded.
json euros_of(std::int64_t cents) {
    std::optional<json> amount = output::euros(cents);
    if (!amount) throw std::length_error("bedrag te groot voor de JSON-zending: " + std::to_string(cents) + " cent");
    return *std::move(amount);
}

// The country's INS code of three digits: 0 and 150 are Belgium.
std::string country_code(const CellValue& cell) {
    std::string code = text_of(cell);
    if (code == "0") return "150";
    if (code.size() < 3) code.insert(0, 3 - code.size(), '0');
    return code;
}

// The cell's date, when it holds one.
std::optional<std::string> date_of(const CellValue& cell) {
    if (const auto* date = std::get_if<DateTime>(&cell)) return iso_date(*date);
    return std::nullopt;
}

// The nature letters, each once, in the cell's order: "BFH" is ["B", "F", "H"].
json letters(const CellValue& cell) {
    json list = json::array();
    std::string seen;
    for (const char letter : text_of(cell)) {
        if (seen.find(letter) != std::string::npos) continue;
        seen.push_back(letter);
        list.push_back(std::string(1, letter));
    }
    return list;
}

// A line of the sending: the library's text of the object, escaped to plain ASCII as the
// administration's example is, and CR LF.
void append_line(std::string& out, const json& line) {
    out += line.dump(-1, ' ', true);
    out += "\r\n";
}

// ---- the employee and the fiche -----------------------------------------------------------

// The employee as the keys know it: the national number, else the foreign tax number, else
// the name, the first names and the birth date; and the column that names it.
struct Employee {
    std::string id;
    std::size_t column;
};
Employee employee_of(const FicheRow& row) {
    const CellValue& national = row.values[pos_f2011_nationaalnr];
    if (input::filled(national)) return {"ssin:" + input::national_number_text(national), pos_f2011_nationaalnr};
    const CellValue& tin = row.values[pos_f10_2109_fiscaalidentificat];
    if (input::filled(tin)) return {"tin:" + text_of(tin), pos_f10_2109_fiscaalidentificat};
    return {"name:" + text_of(row.values[pos_f2013_naam]) + ":" + text_of(row.values[pos_f2114_voornamen]) + ":" +
                date_of(row.values[pos_f2012_geboortedatum]).value_or(""),
            pos_f2013_naam};
}

// How a column's cell becomes its zone on the fiche.
enum class Zone { date, zero_or_one, euros, letters, kilometres };

struct FicheZone {
    std::size_t column;
    const char* zone;
    Zone kind;
};

// The fiche's zones, each from its column when the year has that column and its cell is
// filled. Never the zones the administration computes (2062, 2074, 2077) nor the control
// total (2059); the withholding tax goes to 2131, "based on the income from the employer".
constexpr FicheZone fiche_zones[] = {
    {pos_f10_2055_datumvanindienstt, "2055", Zone::date},
    {pos_f10_2056_datumvanvertrek, "2056", Zone::date},
    {pos_f10_2041_overheidspersoneel, "2041", Zone::zero_or_one},
    {pos_f10_2060_gewonebezoldiginge, "2060", Zone::euros},
    {pos_f10_2074_bedrijfsvoorheffing, "2131", Zone::euros},
    {pos_f10_2099_aard, "2099", Zone::letters},
    {pos_f10_2076_voordelenaardbedrag, "2076", Zone::euros},
    {pos_f10_2078_compensationamountwithoutstandards, "2078", Zone::euros},
    {pos_f10_2201_compensationwithdocuments, "2201", Zone::euros},
    {pos_f10_2200_compensationwithstandards, "2200", Zone::euros},
    {pos_f10_2086_openbaargemeenschap, "2086", Zone::euros},
    {pos_f10_2088_andervervoermiddel, "2088", Zone::euros},
    {pos_f10_2071_totalevergoeding, "2207", Zone::euros},  // the bicycle's allowance
    {pos_f10_2058_km, "2226", Zone::kilometres},            // its kilometres
    {pos_f10_2208_benefitprovisionbicycleorspeedpedelec, "2208", Zone::euros},
};

json zone_value(const FicheZone& zone, const CellValue& cell, const FicheAmounts& amounts) {
    switch (zone.kind) {
        case Zone::date: return date_of(cell).value_or(text_of(cell));
        case Zone::zero_or_one: return text_of(cell);
        case Zone::euros: return euros_of(amounts.cents[zone.column]);
        case Zone::letters: return letters(cell);
        case Zone::kilometres: return input::roundkm(cell);
    }
    return nullptr;
}

bool year_has_column(const fields::IncomeYear& year, std::size_t column) {
    return column < year.schema_28110.size() && year.schema_28110[column].element != nullptr;
}

std::string_view fiche_schema(const fields::IncomeYear& year) {
    for (const sending::FicheSchema& schema : sending::fiche_schemas)
        if (schema.year == year.year) return schema.id;
    assert(false && "every year in this format has its fiche schema");
    return {};
}

json person_line(const FicheRow& row) {
    json person = {{"$s", sending::person_schema}, {"k", person_key(row)}};
    const auto set_if_filled = [&row](json& into, const char* name, std::size_t column) {
        if (input::filled(row.values[column])) into[name] = text_of(row.values[column]);
    };
    if (input::filled(row.values[pos_f2011_nationaalnr]))
        person["i"]["ssin"] = input::national_number_text(row.values[pos_f2011_nationaalnr]);
    else
        set_if_filled(person["i"], "tin", pos_f10_2109_fiscaalidentificat);
    if (person["i"].is_null()) person.erase("i");
    person["ln"] = json::array({text_of(row.values[pos_f2013_naam])});
    person["fn"] = json::array({text_of(row.values[pos_f2114_voornamen])});
    if (const auto birth = date_of(row.values[pos_f2012_geboortedatum])) person["bd"] = *birth;
    set_if_filled(person, "bp", pos_f2105_birthplace);
    json address = {{"l", country_code(row.values[pos_f2018_landwoonplaats])}};
    set_if_filled(address, "s", pos_f2015_adres);
    set_if_filled(address, "c", pos_f2017_gemeente);
    set_if_filled(address, "p", pos_f2016_postcodebelgisch);
    if (!address.contains("p")) set_if_filled(address, "p", pos_f2112_buitenlandspostnummer);
    person["a"] = address;
    return person;
}

// ---- the texts the checks measure ----------------------------------------------------------

constexpr std::size_t column_b[] = {pos_f2013_naam};
constexpr std::size_t column_c[] = {pos_f2114_voornamen};
constexpr std::size_t column_d[] = {pos_f2015_adres};
constexpr std::size_t column_e[] = {pos_f2016_postcodebelgisch};
constexpr std::size_t column_f[] = {pos_f2017_gemeente};
constexpr std::size_t column_i[] = {pos_f2105_birthplace};
constexpr std::size_t column_j[] = {pos_f2112_buitenlandspostnummer};

struct RowText {
    const fields::Element* element;
    std::span<const std::size_t> column;
};
constexpr RowText row_texts[] = {
    {&sending::last_name, column_b},  {&sending::first_names, column_c}, {&sending::street, column_d},
    {&sending::postcode, column_e},   {&sending::city, column_f},        {&sending::birthplace, column_i},
    {&sending::postcode, column_j},
};

struct GeneralText {
    const fields::Element* element;
    CellValue GeneralData::*cell;
};
constexpr GeneralText general_texts_of_lines[] = {
    {&sending::organisation_name, &GeneralData::v0014_naam}, {&sending::street, &GeneralData::v0015_adres},
    {&sending::postcode, &GeneralData::v0016_postcode},      {&sending::city, &GeneralData::v0017_gemeente},
    {&sending::contact_name, &GeneralData::v0021_contactpersoon},
};

// A JSON text can carry any character but an encoded surrogate, which no UTF-8 may hold.
bool json_refuses(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

std::optional<fields::Uncarried> json_first_uncarried(std::string_view text) {
    return first_refused(text, json_refuses);
}

std::string organisation_key(const GeneralData& general) { return "o:" + text_of(general.v0024_nationaalnr); }

std::string contact_key(const GeneralData& general) {
    return "c:" + text_of(general.v0024_nationaalnr) + ":" + text_of(general.a1007_division);
}

std::string person_key(const FicheRow& row) { return "p:" + employee_of(row).id; }

std::string fiche_key(const fields::IncomeYear& year, const GeneralData& general, const FicheRow& row) {
    return sending_record_key(year, general, row).text;
}

RecordKey sending_record_key(const fields::IncomeYear& year, const GeneralData& general, const FicheRow& row) {
    Employee employee = employee_of(row);
    return {"f:" + std::to_string(year.year) + ":" + text_of(general.v0024_nationaalnr) + ":" +
                text_of(general.a1007_division) + ":" + std::move(employee.id),
            employee.column};
}

void open_sending(std::string& out, const GeneralData& general) {
    json contact = {{"$s", sending::contact_schema},
                    {"k", contact_key(general)},
                    {"e", text_of(general.v0023_emailadres)},
                    {"l", "nl"}};
    if (input::filled(general.v0021_contactpersoon)) contact["ln"] = json::array({text_of(general.v0021_contactpersoon)});
    if (const auto phone = input::international_phone(text_of(general.v0018_telefoonnummer))) contact["p"]["l"] = *phone;
    append_line(out, contact);

    const json organisation = {
        {"$s", sending::organisation_schema},
        {"k", organisation_key(general)},
        {"i", {{"cbein", text_of(general.v0024_nationaalnr)}}},
        {"n", {{"nl", text_of(general.v0014_naam)}}},
        {"a",
         {{"s", text_of(general.v0015_adres)},
          {"p", text_of(general.v0016_postcode)},
          {"c", text_of(general.v0017_gemeente)},
          {"l", "150"}}},
    };
    append_line(out, organisation);
}

void append_sending_fiche(std::string& out, const fields::IncomeYear& year, const GeneralData& general,
                          const FicheRow& row, std::int64_t /*volgnr*/, const FicheAmounts& amounts) {
    append_line(out, person_line(row));
    json fiche = {{"$s", fiche_schema(year)},
                  {"k", fiche_key(year, general, row)},
                  {"b", person_key(row)},
                  {"c", contact_key(general)},
                  {"d", organisation_key(general)}};
    for (const FicheZone& zone : fiche_zones) {
        const CellValue& cell = row.values[zone.column];
        if (year_has_column(year, zone.column) && input::filled(cell)) fiche[zone.zone] = zone_value(zone, cell, amounts);
    }
    append_line(out, fiche);
}

void close_sending(std::string&, const GeneralData&, const ControlTotals&) {}

void sending_general_texts(const GeneralData& general, fields::DeclarationTexts& texts) {
    texts.clear();
    for (const GeneralText& text : general_texts_of_lines)
        if (input::filled(general.*text.cell))
            texts.add({text.element, text_of(general.*text.cell), fields::TextKind::text, text.cell});
}

void sending_fiche_texts(const fields::IncomeYear&, const FicheRow& row, std::int64_t, const FicheAmounts&,
                         fields::DeclarationTexts& texts) {
    texts.clear();
    for (const RowText& text : row_texts) {
        const CellValue& cell = row.values[text.column.front()];
        if (input::filled(cell)) texts.add({text.element, text_of(cell), fields::TextKind::text, nullptr, text.column});
    }
}

void sending_total_texts(const ControlTotals&, fields::DeclarationTexts& texts) { texts.clear(); }

}  // namespace output
