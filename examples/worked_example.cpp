/*
 * Builds one small, fixed payroll example for an income year, both as cell values and as what is
 * typed into the input template. The typed form is derived from the values, so a change to the
 * data is made once and reaches both. The field catalogue decides which bicycle columns a year
 * fills; otherwise only the income year itself differs between years. No state is kept between
 * calls.
 */
#include "examples/worked_example.h"

#include <span>
#include <utility>
#include <variant>

#include "fields/catalogue.h"
#include "input/conversions.h"

namespace examples {
namespace {

using input::CellValue;
using input::DateTime;
using namespace input;  // the position constants

// The explicit std::string keeps the choice of alternative from resting on how a bare pointer
// converts, which could otherwise be to bool.
CellValue text(const char* t) { return CellValue{std::string{t}}; }
CellValue whole(std::int64_t v) { return CellValue{v}; }
CellValue date(int y, int m, int d, int hour = 0, int minute = 0) {
    return CellValue{DateTime{y, m, d, hour, minute, 0, 0, true}};
}

// Columns not listed keep what a fresh FicheRow holds, and a column listed twice keeps its last
// value. The index is not checked, so it must be below input::maxcols.
input::FicheRow row_of(std::uint32_t rijnr, std::vector<std::pair<std::size_t, CellValue>> cells) {
    input::FicheRow row;
    row.rijnr = rijnr;
    for (auto& [column, value] : cells) row.values[column] = std::move(value);
    return row;
}

}  // namespace

input::GeneralData worked_general(int year) {
    input::GeneralData g;
    g.v0002_inkomstenjaar = whole(year);
    g.v0010_bestandtype = text("BELCOTAX");
    g.v0012_sequentieelnr = whole(1);
    g.v0014_naam = text("Bakkerijgroep Lindeveld & Beukenhof Vzw");
    g.v0015_adres = text("Kerkstraat 12");
    g.v0016_postcode = whole(2000);
    g.v0017_gemeente = text("Antwerpen");
    // Twelve characters with the spaces, the exact length the catalogue asks up to income 2025;
    // for 2026 it takes 9 to 20.
    g.v0018_telefoonnummer = text("03 234 56 78");
    // Text, because a number would lose the leading zero and leave 9 digits where the catalogue
    // asks for 10.
    g.v0024_nationaalnr = text("0412345678");
    g.v0021_contactpersoon = text("Dienst Lonen");
    g.v0023_emailadres = text("lonen@lindeveld.be");
    g.a1007_division = whole(1);
    // Fixed rather than taken from the clock, so that the output does not change with the day it
    // is made.
    g.v0011_aanmaakdatum = input::write_date({.year = 2024, .month = 2, .day = 15});
    return g;
}

// The two rows cover different cases: row 4 has a national number and a Belgian postcode, row 5
// lives abroad and has neither, but a birth date, birthplace, foreign postcode and foreign tax
// number instead.
std::vector<input::FicheRow> worked_rows(int year) {
    std::vector<input::FicheRow> rows;
    rows.push_back(row_of(4, {{pos_f2011_nationaalnr, whole(85010112345)},
                              {pos_f2013_naam, text("Voorbeeld")},
                              {pos_f2114_voornamen, text("Els")},
                              {pos_f2015_adres, text("Molenstraat 5")},
                              {pos_f2016_postcodebelgisch, whole(2000)},
                              {pos_f2017_gemeente, text("Antwerpen")},
                              {pos_f2018_landwoonplaats, whole(150)},
                              {pos_f2012_geboortedatum, date(1985, 1, 1)},
                              {pos_f10_2058_km, 12.5},
                              {pos_f10_2071_totalevergoeding, 231.25},
                              {pos_f10_2086_openbaargemeenschap, whole(150)},
                              {pos_f10_2060_gewonebezoldiginge, 32500.55},
                              {pos_f10_2074_bedrijfsvoorheffing, 7250.1},
                              {pos_f10_2099_aard, text("A")},
                              {pos_f10_2076_voordelenaardbedrag, whole(120)}}));
    // The date of leaving carries a time of day, which the date text drops.
    rows.push_back(row_of(5, {{pos_f2013_naam, text("Proefmans")},
                              {pos_f2114_voornamen, text("Marc")},
                              {pos_f2015_adres, text("Rue de la Gare 8")},
                              {pos_f2017_gemeente, text("Rijsel")},
                              {pos_f2018_landwoonplaats, whole(111)},
                              {pos_f2012_geboortedatum, date(1990, 7, 15)},
                              {pos_f2105_birthplace, text("Brugge")},
                              {pos_f2112_buitenlandspostnummer, text("59000")},
                              {pos_f10_2109_fiscaalidentificat, text("TIN4477120")},
                              {pos_f10_2055_datumvanindienstt, date(2023, 3, 1)},
                              {pos_f10_2056_datumvanvertrek, date(2023, 11, 30, 15, 45)},
                              {pos_f10_2041_overheidspersoneel, whole(0)},
                              {pos_f10_2088_andervervoermiddel, 89.99},
                              {pos_f10_2060_gewonebezoldiginge, whole(21000)},
                              {pos_f10_2074_bedrijfsvoorheffing, 4321.5},
                              {pos_f10_2078_compensationamountwithoutstandards, 60.4},
                              {pos_f10_2201_compensationwithdocuments, 25.5},
                              {pos_f10_2200_compensationwithstandards, whole(10)}}));
    // The bicycle's benefit where the year reads Z; no kilometres where O has no element.
    const std::span<const fields::FicheField> columns = fields::income_year(year).schema_28110;
    // The size is tested first because the columns of 2023 stop at Y, so indexing Z there would
    // read past the end.
    if (columns.size() > pos_f10_2208_benefitprovisionbicycleorspeedpedelec &&
        columns[pos_f10_2208_benefitprovisionbicycleorspeedpedelec].element != nullptr)
        rows[1].values[pos_f10_2208_benefitprovisionbicycleorspeedpedelec] = 75.5;
    // Needs no size test, since O lies within the columns of each year. For 2024 this clears the
    // 12.5 set above, while the allowance of 231.25 in P stays.
    if (columns[pos_f10_2058_km].element == nullptr) rows[0].values[pos_f10_2058_km] = std::monostate{};
    return rows;
}

templates::FillIn worked_fill_in(int year) {
    struct Typed {
        // A double holds whole numbers exactly up to 2^53, so the 11 digits of 85010112345
        // survive.
        templates::Typed operator()(std::int64_t v) const { return static_cast<double>(v); }
        templates::Typed operator()(double v) const { return v; }
        templates::Typed operator()(const std::string& v) const { return v; }
        templates::Typed operator()(const DateTime& d) const { return templates::Date{d.year, d.month, d.day}; }
        // Neither occurs in the example: a clerk types no truth value, and leaves a cell empty.
        templates::Typed operator()(bool v) const { return v ? 1.0 : 0.0; }
        templates::Typed operator()(std::monostate) const { return std::string(); }
    };
    // Empty cells are left out of the maps altogether, so they are not typed as empty text.
    auto empty = [](const input::CellValue& value) { return std::holds_alternative<std::monostate>(value); };
    templates::FillIn fill;
    const input::GeneralData general = worked_general(year);
    for (const input::GeneralCell& cell : input::general_cells)
        if (!empty(general.*cell.member)) fill.general[cell.row] = std::visit(Typed{}, general.*cell.member);
    // Keys are the sheet's row number and the column counted from 0: the kilometres of row 4 go to
    // {4, 14}, a key that is absent for 2024.
    for (const input::FicheRow& row : worked_rows(year))
        for (std::size_t column = 0; column < input::maxcols; ++column)
            if (!empty(row.values[column]))
                fill.fiches[{static_cast<int>(row.rijnr), static_cast<int>(column)}] =
                    std::visit(Typed{}, row.values[column]);
    return fill;
}

}  // namespace examples
