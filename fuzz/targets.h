// The fuzz targets as plain functions: each takes one input of any bytes, runs a part of
// the program on it and aborts when one of the program's promises is broken (beyond the
// crashes, leaks and undefined behaviour the sanitizers catch). The libFuzzer programs
// call them; the tests replay the kept crashing inputs and the seeds through them.
#pragma once

#include <cstddef>
#include <string_view>

namespace fuzz {

// How far an input got, so that tests can check that the seeds reach deep into the
// program rather than stopping at its first check.
struct Outcome {
    bool accepted = false;  // the workbook opened, the settings were read, ...
    std::size_t rows = 0;   // rows streamed
    int status = -1;        // the headless command's exit status
    bool padded = false;    // a padded copy of the workbook was read and compared
};

// Bytes as an input workbook: open the package, stream the first two sheets, read the
// general data and the fiche rows, and put every value through its value text.
Outcome read_workbook(std::string_view bytes);

// Bytes as the text of the settings file.
Outcome read_settings(std::string_view bytes);

// Bytes as the input workbook of a whole headless run, with a valid print template
// beside it in a scratch folder.
Outcome run_headless(std::string_view bytes);

// Bytes as the print template: append two lines, save, and read the copy back.
Outcome extend_template(std::string_view bytes);

}  // namespace fuzz
