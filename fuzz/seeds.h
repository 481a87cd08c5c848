// The seed corpus, made in code rather than kept as binaries: for each target a few small
// inputs that reach deep into the program. Packages come with stored entries, so that a
// fuzzer changes their XML byte by byte, and as a spreadsheet library writes them.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

struct Seed {
    std::string name;
    std::string bytes;
};

// Input workbooks: one that converts, one with input errors, one full of cell forms, and
// the empty input template.
std::vector<Seed> workbook_seeds();

// Print templates: as generated for the package, and raw ones with unusual sheet layouts.
std::vector<Seed> template_seeds();

// Settings texts.
std::vector<Seed> settings_seeds();

}  // namespace fuzz
