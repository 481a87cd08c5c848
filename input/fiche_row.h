// The fiche sheet (second worksheet): data rows 4 to the sheet's last row, one value per
// column the income year reads (25 or 26), addressed by the position constants.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "input/value_text.h"
#include "input/read_error.h"

namespace xlsx {
class Workbook;
}

namespace input {

// The most columns a year reads (A to Z); a year with fewer leaves the rest empty.
inline constexpr std::size_t maxcols = 26;
inline constexpr std::uint32_t first_data_row = 4;

inline constexpr std::size_t pos_f2011_nationaalnr = 0;
inline constexpr std::size_t pos_f2013_naam = 1;
inline constexpr std::size_t pos_f2114_voornamen = 2;
inline constexpr std::size_t pos_f2015_adres = 3;
inline constexpr std::size_t pos_f2016_postcodebelgisch = 4;
inline constexpr std::size_t pos_f2017_gemeente = 5;
inline constexpr std::size_t pos_f2018_landwoonplaats = 6;
inline constexpr std::size_t pos_f2012_geboortedatum = 7;
inline constexpr std::size_t pos_f2105_birthplace = 8;
inline constexpr std::size_t pos_f2112_buitenlandspostnummer = 9;
inline constexpr std::size_t pos_f10_2109_fiscaalidentificat = 10;
inline constexpr std::size_t pos_f10_2055_datumvanindienstt = 11;
inline constexpr std::size_t pos_f10_2056_datumvanvertrek = 12;
inline constexpr std::size_t pos_f10_2041_overheidspersoneel = 13;
inline constexpr std::size_t pos_f10_2058_km = 14;
inline constexpr std::size_t pos_f10_2071_totalevergoeding = 15;
inline constexpr std::size_t pos_f10_2086_openbaargemeenschap = 16;
inline constexpr std::size_t pos_f10_2088_andervervoermiddel = 17;
inline constexpr std::size_t pos_f10_2060_gewonebezoldiginge = 18;
inline constexpr std::size_t pos_f10_2074_bedrijfsvoorheffing = 19;
inline constexpr std::size_t pos_f10_2099_aard = 20;
inline constexpr std::size_t pos_f10_2076_voordelenaardbedrag = 21;
inline constexpr std::size_t pos_f10_2078_compensationamountwithoutstandards = 22;
inline constexpr std::size_t pos_f10_2201_compensationwithdocuments = 23;
inline constexpr std::size_t pos_f10_2200_compensationwithstandards = 24;
inline constexpr std::size_t pos_f10_2208_benefitprovisionbicycleorspeedpedelec = 25;

struct FicheRow {
    std::uint32_t rijnr = 0;  // sheet row number
    std::array<CellValue, maxcols> values;
};

// True when none of the row's cells holds a value (an empty text is a value).
bool is_empty_row(const FicheRow& row);

struct FicheRowsState;
class SheetCopy;

// The fiche sheet's position among the worksheets.
inline constexpr std::size_t fiche_sheet_index = 1;

// Walks the fiche sheet from row 4 to its last row: a row the sheet does not hold comes
// out as empty values, so every row number of the range is visited once, in order. Only
// the first `columns` columns are read; the others stay empty.
class FicheRows {
public:
    // Reads the rows from `copy` when there is one (a copy of the fiche sheet), else from
    // the sheet itself.
    [[nodiscard]] static std::optional<FicheRows> open(const xlsx::Workbook& workbook, std::size_t columns,
                                                       ReadError& error, const SheetCopy* copy = nullptr);
    FicheRows(FicheRows&&) noexcept;
    FicheRows& operator=(FicheRows&&) noexcept;
    ~FicheRows();

    // Fills `row` with the next data row; false at the end or on an error (see error()).
    [[nodiscard]] bool next(FicheRow& row);
    const ReadError& error() const;

private:
    explicit FicheRows(std::unique_ptr<FicheRowsState>);
    std::unique_ptr<FicheRowsState> state_;
};

}  // namespace input
