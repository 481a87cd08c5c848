// The print template 28110_GEN_PRINT.xlsx: its first sheet names the 34 merge fields of a
// print line in one header row (the tool appends the lines below it), its second sheet
// explains each field.
#pragma once

#include <array>
#include <filesystem>

#include "output/print_line.h"

namespace templates {

// One slot of the print line: its merge-field name (no blanks, for the mail merge) and
// what it holds.
struct PrintField {
    const char* name;
    const char* holds;
};

extern const std::array<PrintField, output::lijn_slots> print_fields;

// False when the file cannot be written.
bool write_print_template(const std::filesystem::path& path);

}  // namespace templates
