#include "output/print_line.h"

#include <string>

#include "input/conversions.h"

namespace output {
namespace {

using input::CellValue;
using input::GeneralData;

// How a fiche-sheet cell becomes its slot.
enum class Form {
    as_read,                // the cell's value unchanged, also when empty
    value_text,             // its value text
    as_read_when_filled,    // the value when filled, else an empty text
    national_number,        // the national number text when filled, else empty
    date_text,              // "dd-mm-yyyy" when filled, else empty
    km_rounded_up,          // roundkm when filled, else empty
    as_read_else_zero_text, // the value when filled, else the text "0"
};

struct GeneralSlot {
    std::size_t slot;
    CellValue GeneralData::*cell;
};

struct FicheSlot {
    std::size_t slot;
    std::size_t column;
    Form form;
};

// Slots 0 to 5 repeat the employer's data on every line, as read.
constexpr GeneralSlot general_slots[] = {
    {pos_lijn_v0014_naam, &GeneralData::v0014_naam},
    {pos_lijn_v0015_adres, &GeneralData::v0015_adres},
    {pos_lijn_v0016_postcode, &GeneralData::v0016_postcode},
    {pos_lijn_v0017_gemeente, &GeneralData::v0017_gemeente},
    {pos_lijn_v0024_nationaalnr, &GeneralData::v0024_nationaalnr},
    // Slot 5 is named after the sequence number but carries the division: the print template reads it so.
    {pos_lijn_f2009_volgnummer, &GeneralData::a1007_division},
};

// Slots 7 to 31: the fiche sheet's columns A to Y in order.
constexpr FicheSlot fiche_slots[] = {
    {pos_lijn_f2011_nationaalnr, input::pos_f2011_nationaalnr, Form::national_number},
    {pos_lijn_f2013_naam, input::pos_f2013_naam, Form::value_text},
    {pos_lijn_f2114_voornamen, input::pos_f2114_voornamen, Form::value_text},
    {pos_lijn_f2015_adres, input::pos_f2015_adres, Form::value_text},
    {pos_lijn_f2016_postcodebelgisch, input::pos_f2016_postcodebelgisch, Form::as_read_when_filled},
    {pos_lijn_f2017_gemeente, input::pos_f2017_gemeente, Form::as_read},
    {pos_lijn_f2018_landwoonplaats, input::pos_f2018_landwoonplaats, Form::as_read},
    {pos_lijn_f2012_geboortedatum, input::pos_f2012_geboortedatum, Form::date_text},
    {pos_lijn_f2105_birthplace, input::pos_f2105_birthplace, Form::as_read_when_filled},
    {pos_lijn_f2112_buitenlandspostnummer, input::pos_f2112_buitenlandspostnummer, Form::as_read_when_filled},
    {pos_lijn_f10_2109_fiscaalidentificat, input::pos_f10_2109_fiscaalidentificat, Form::as_read_when_filled},
    {pos_lijn_f10_2055_datumvanindienstt, input::pos_f10_2055_datumvanindienstt, Form::date_text},
    {pos_lijn_f10_2056_datumvanvertrek, input::pos_f10_2056_datumvanvertrek, Form::date_text},
    {pos_lijn_f10_2041_overheidspersoneel, input::pos_f10_2041_overheidspersoneel, Form::as_read_else_zero_text},
    {pos_lijn_f10_2058_km, input::pos_f10_2058_km, Form::km_rounded_up},
    {pos_lijn_f10_2071_totalevergoeding, input::pos_f10_2071_totalevergoeding, Form::as_read_when_filled},
    {pos_lijn_f10_2086_openbaargemeenschap, input::pos_f10_2086_openbaargemeenschap, Form::as_read_when_filled},
    {pos_lijn_f10_2088_andervervoermiddel, input::pos_f10_2088_andervervoermiddel, Form::as_read_when_filled},
    {pos_lijn_f10_2060_gewonebezoldiginge, input::pos_f10_2060_gewonebezoldiginge, Form::as_read_when_filled},
    {pos_lijn_f10_2074_bedrijfsvoorheffing, input::pos_f10_2074_bedrijfsvoorheffing, Form::as_read_when_filled},
    {pos_lijn_f10_2099_aard, input::pos_f10_2099_aard, Form::as_read_when_filled},
    {pos_lijn_f10_2076_voordelenaardbedrag, input::pos_f10_2076_voordelenaardbedrag, Form::as_read_when_filled},
    {pos_lijn_f10_2078_compensationamountwithoutstandards, input::pos_f10_2078_compensationamountwithoutstandards, Form::as_read_when_filled},
    {pos_lijn_f10_2201_compensationwithdocuments, input::pos_f10_2201_compensationwithdocuments, Form::as_read_when_filled},
    {pos_lijn_f10_2200_compensationwithstandards, input::pos_f10_2200_compensationwithstandards, Form::as_read_when_filled},
    // From income 2024.
    {pos_lijn_f10_2208_benefitprovisionbicycleorspeedpedelec, input::pos_f10_2208_benefitprovisionbicycleorspeedpedelec,
     Form::as_read_when_filled},
};

// Slots 32 and 33: the fiche record's two totals in euros, as the year makes them up.
struct TotalSlot {
    std::size_t slot;
    std::int64_t FicheAmounts::*cents;
};
constexpr TotalSlot total_slots[] = {
    {pos_lijn_lijntotaal, &FicheAmounts::rek_f10_2062_totaal},
    {pos_lijn_vervoertotaal, &FicheAmounts::rek_f10_2077_totaal},
};

CellValue empty_text() { return std::string(); }

CellValue slot_value(const CellValue& cell, Form form) {
    if (form == Form::as_read) return cell;
    if (form == Form::value_text) return input::value_text(cell);
    if (!input::filled(cell)) return form == Form::as_read_else_zero_text ? CellValue{std::string("0")} : empty_text();
    switch (form) {
        case Form::national_number:
            return input::national_number_text(cell);
        case Form::date_text:
            // Validation lets only dates through; any other value keeps its text.
            if (const auto* date = std::get_if<input::DateTime>(&cell)) return input::write_date(*date);
            return input::value_text(cell);
        case Form::km_rounded_up:
            return input::roundkm(cell);
        default:
            return cell;
    }
}

}  // namespace

Lijn init_lijn() {
    Lijn lijn;
    lijn.fill(empty_text());
    return lijn;
}

std::size_t lijn_length(const fields::IncomeYear& year) {
    return year.schema_28110.size() > input::pos_f10_2208_benefitprovisionbicycleorspeedpedelec ? lijn_slots
                                                                                                 : lijn_slots - 1;
}

void fill_lijn(Lijn& lijn, const fields::IncomeYear& year, const input::GeneralData& general,
               const input::FicheRow& row, std::int64_t volgnr, const FicheAmounts& amounts) {
    lijn.fill(empty_text());
    for (const GeneralSlot& g : general_slots) lijn[g.slot] = general.*g.cell;
    lijn[pos_lijn_lijn_volgnr] = volgnr;
    const std::size_t length = lijn_length(year);
    for (const FicheSlot& f : fiche_slots)
        if (f.slot < length) lijn[f.slot] = slot_value(row.values[f.column], f.form);
    for (const TotalSlot& t : total_slots) {
        const std::int64_t cents = amounts.*t.cents;
        lijn[t.slot] = cents == 0 ? empty_text() : CellValue{input::divgetal(cents, 2)};
    }
}

}  // namespace output
