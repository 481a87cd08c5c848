// Excel's escapes in cell text: a character XML cannot carry (a carriage return, other
// control characters) is stored as "_xHHHH_", its UTF-16 code unit in hex, and a text
// that holds such seven characters itself has its underscore stored as "_x005F_".
#pragma once

#include <cstdint>
#include <string>

namespace xlsx {

// Replaces every "_xHHHH_" (any case of hex digit) in `text` by the character it stands
// for, in UTF-8; a pair of surrogate escapes gives one character. A lone surrogate is no
// character and stays as written.
void decode_text_escapes(std::string& text);

}  // namespace xlsx
