// The error text of a field that broke its rules: {'IDENT': ['MSG1', 'MSG2']}.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace validation {

// Each text is put between single quotes, or between double quotes when it holds a single
// quote and no double quote; a backslash is written twice, as is the quote that would
// otherwise end the text early.
std::string error_text(std::string_view field_id, std::span<const std::string> messages);

}  // namespace validation
