// The formats the administration takes a year's declaration in, and what the checks must
// know of one: which characters its texts can carry. Each format has its writer
// (output/writer.h), which the run reaches through the year's IncomeYear::format.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace fields {

enum class OutputFormat {
    belcotax_xml,  // the declaration in the administration's XML, amounts in cents
    json_lines,    // the sending in the administration's JSON Lines, amounts in euros
};

// A character a format cannot carry, and where it stands in the text: `length` bytes from
// `offset` (a byte that starts no valid UTF-8 sequence stands alone, as U+FFFD).
struct Uncarried {
    char32_t code;
    std::size_t offset;
    std::size_t length;
};

// A format's rule on characters: the first one in a text it cannot carry, if any.
using CharacterRule = std::optional<Uncarried> (*)(std::string_view text);

}  // namespace fields
