// The employer's data from the general sheet (column C of the first worksheet) plus the
// values the system supplies itself.
#pragma once

#include <span>
#include <string>

#include "input/value_text.h"
#include "xlsx/error.h"

namespace xlsx {
class Workbook;
}

namespace input {

// One member per general-sheet cell, named after the first field identifier it feeds; the
// catalogue (fields/catalogue.cpp) lists every element each one feeds.
struct GeneralData {
    CellValue v0002_inkomstenjaar;    // C3
    CellValue v0010_bestandtype;      // C4
    CellValue v0012_sequentieelnr;    // C5
    CellValue v0014_naam;             // C9
    CellValue v0015_adres;            // C10
    CellValue v0016_postcode;         // C11
    CellValue v0017_gemeente;         // C12
    CellValue v0018_telefoonnummer;   // C13
    CellValue v0024_nationaalnr;      // C14
    CellValue v0021_contactpersoon;   // C19
    CellValue v0023_emailadres;       // C20
    CellValue v0030_nationaalnummer;  // C21, may stay empty
    CellValue a1007_division;         // C25

    std::string v0011_aanmaakdatum;   // the run's date, "dd-mm-yyyy"
};

// The general cell map: which row of column C feeds which member.
struct GeneralCell {
    int row;
    CellValue GeneralData::*member;
};
extern const std::span<const GeneralCell> general_cells;

// The values the system supplies itself.
inline constexpr const char* v0022_taalcode = "1";
inline constexpr const char* a1020_taalcode = "1";
inline constexpr const char* v0025_typeenvoi = "0";
inline constexpr const char* v0028_landwoonplaats = "0";
inline constexpr const char* a1016_landwoonplaats = "0";
inline constexpr const char* f2008_typefiche = "28110";
inline constexpr const char* f2027_taalcode = "1";
inline constexpr const char* f2028_typetraitement = "0";
inline constexpr const char* f2029_enkelopgave325 = "0";
inline constexpr const char* r9010_aantallogbestanden = "3";

// Reads the thirteen cells from the first worksheet. Returns false with `error` when the
// sheet cannot be read.
[[nodiscard]] bool read_general_data(const xlsx::Workbook& workbook, GeneralData& out, xlsx::Error& error);

}  // namespace input
