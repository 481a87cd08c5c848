// A text's characters as a format's rule reads them: UTF-8 decoded, a byte that starts no
// valid sequence (cut short, overlong, above U+10FFFF) read alone as U+FFFD, which no
// format carries; an encoded surrogate gives its own code, for the rule to refuse.
#pragma once

#include <optional>
#include <string_view>

#include "fields/output_format.h"

namespace output {

// The first character of `text` that `refused` refuses, or a byte that starts no valid
// UTF-8 sequence.
std::optional<fields::Uncarried> first_refused(std::string_view text, bool (*refused)(char32_t code));

}  // namespace output
