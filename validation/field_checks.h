// The field checks: one general-sheet field against schema_algemeen, one fiche-sheet
// cell against the year's schema_28110. A failure appends one line to the error report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fields/catalogue.h"
#include "input/value_text.h"
#include "validation/error_report.h"

namespace validation {

// A fiche-sheet cell: its sheet row number and zero-based column index. Its coordinate
// text "(row,index)" is only made when a line is written, so a passing check costs nothing.
struct Coordinate {
    std::uint32_t row = 0;
    std::size_t index = 0;
};

std::string coordinate_text(Coordinate coordinate);

// Writes the debug lines "Field --> <id>" and "value --> <value text>", then checks, a text
// against `carries` too (the year's format's rule on characters). On failure appends
// "Blad Algemeen: " + the error text.
void Validate_Algemeen(ErrorReport& report, const fields::IncomeYear& year, std::string_view field_id,
                       const input::CellValue& value, fields::CharacterRule carries);

// As Validate_Algemeen; on failure appends "Blad Fische28110: cel:" + the coordinate text +
// " value: " + the value text + " " + the error text, each character `carries` refuses
// shown by its code.
void Validate_28110(ErrorReport& report, const fields::IncomeYear& year, Coordinate coordinate,
                    std::string_view field_id, const input::CellValue& value, fields::CharacterRule carries);

// The line Validate_28110 appends for `messages` about the cell at `coordinate`, whose value
// is shown as `shown`.
void append_fiche_line(ErrorReport& report, Coordinate coordinate, std::string_view field_id, std::string_view shown,
                       std::span<const std::string> messages);

}  // namespace validation
