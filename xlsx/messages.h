// The Dutch sentence of each package-layer failure, made in this one place. A sentence
// names the file, the part, or the sheet and cell, so that whoever repairs the file knows
// where to look.
#pragma once

#include <string>
#include <string_view>

#include "xlsx/error.h"

namespace xlsx::message {

// The caller's own words for the files that appending rows works on; without them the
// sentences speak of these files in general terms.
struct Words {
    std::string_view template_file = "sjabloon";  // the workbook the rows are appended to
    std::string_view appended_file = "werkboek";  // the workbook written with the rows
};

std::string to_dutch(const Error& error, const Words& words = {});

}  // namespace xlsx::message
