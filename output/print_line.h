// The print line `Lijn`: 34 values per fiche for the mail merge of the paper slips, and from
// income 2024 a 35th, the bicycle's benefit (column Z). The slots keep their places in
// every year, so that an office's merge letter keeps working.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/value_text.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/fiche_amounts.h"

namespace output {

// The print template beside the input workbook, and the print workbook made from it: the
// input's name with this suffix in place of its extension.
inline constexpr std::string_view print_template_name = "28110_GEN_PRINT.xlsx";
inline constexpr std::string_view print_workbook_suffix = "_GEN_PRINT.xlsx";

inline constexpr std::size_t pos_lijn_v0014_naam = 0;
inline constexpr std::size_t pos_lijn_v0015_adres = 1;
inline constexpr std::size_t pos_lijn_v0016_postcode = 2;
inline constexpr std::size_t pos_lijn_v0017_gemeente = 3;
inline constexpr std::size_t pos_lijn_v0024_nationaalnr = 4;
inline constexpr std::size_t pos_lijn_f2009_volgnummer = 5;
inline constexpr std::size_t pos_lijn_lijn_volgnr = 6;
inline constexpr std::size_t pos_lijn_f2011_nationaalnr = 7;
inline constexpr std::size_t pos_lijn_f2013_naam = 8;
inline constexpr std::size_t pos_lijn_f2114_voornamen = 9;
inline constexpr std::size_t pos_lijn_f2015_adres = 10;
inline constexpr std::size_t pos_lijn_f2016_postcodebelgisch = 11;
inline constexpr std::size_t pos_lijn_f2017_gemeente = 12;
inline constexpr std::size_t pos_lijn_f2018_landwoonplaats = 13;
inline constexpr std::size_t pos_lijn_f2012_geboortedatum = 14;
inline constexpr std::size_t pos_lijn_f2105_birthplace = 15;
inline constexpr std::size_t pos_lijn_f2112_buitenlandspostnummer = 16;
inline constexpr std::size_t pos_lijn_f10_2109_fiscaalidentificat = 17;
inline constexpr std::size_t pos_lijn_f10_2055_datumvanindienstt = 18;
inline constexpr std::size_t pos_lijn_f10_2056_datumvanvertrek = 19;
inline constexpr std::size_t pos_lijn_f10_2041_overheidspersoneel = 20;
inline constexpr std::size_t pos_lijn_f10_2058_km = 21;
inline constexpr std::size_t pos_lijn_f10_2071_totalevergoeding = 22;
inline constexpr std::size_t pos_lijn_f10_2086_openbaargemeenschap = 23;
inline constexpr std::size_t pos_lijn_f10_2088_andervervoermiddel = 24;
inline constexpr std::size_t pos_lijn_f10_2060_gewonebezoldiginge = 25;
inline constexpr std::size_t pos_lijn_f10_2074_bedrijfsvoorheffing = 26;
inline constexpr std::size_t pos_lijn_f10_2099_aard = 27;
inline constexpr std::size_t pos_lijn_f10_2076_voordelenaardbedrag = 28;
inline constexpr std::size_t pos_lijn_f10_2078_compensationamountwithoutstandards = 29;
inline constexpr std::size_t pos_lijn_f10_2201_compensationwithdocuments = 30;
inline constexpr std::size_t pos_lijn_f10_2200_compensationwithstandards = 31;
inline constexpr std::size_t pos_lijn_lijntotaal = 32;
inline constexpr std::size_t pos_lijn_vervoertotaal = 33;
inline constexpr std::size_t pos_lijn_f10_2208_benefitprovisionbicycleorspeedpedelec = 34;
inline constexpr std::size_t lijn_slots = 35;  // the most slots a year fills

using Lijn = std::array<input::CellValue, lijn_slots>;

// A line with an empty text in every slot.
Lijn init_lijn();

// The slots a line of the year has: 34, and 35 in a year with column Z.
std::size_t lijn_length(const fields::IncomeYear& year);

// Sets the year's slots for one fiche, from the general data, the row, its sequence number
// and the cents its fiche record computed.
void fill_lijn(Lijn& lijn, const fields::IncomeYear& year, const input::GeneralData& general,
               const input::FicheRow& row, std::int64_t volgnr, const FicheAmounts& amounts);

}  // namespace output
