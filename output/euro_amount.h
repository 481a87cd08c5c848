// The JSON number of a euro amount: the exact decimal of its cents as nlohmann::json
// writes it (1870.93, 100.0, 0.01), for the JSON Lines of the declaration.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "fields/sending.h"

namespace output {

// Amounts whose cents lie within this bound, either side of zero, are written exactly:
// below ten thousand billion euros, fifteen significant digits at most. The checks hold a
// sending's amounts to the same bound.
inline constexpr std::int64_t euro_cents_exact_limit = fields::sending::cents_limit;

// The JSON number of `cents` / 100, which dump() writes as that decimal exactly (whole
// euros as "N.0"); std::nullopt when |cents| reaches euro_cents_exact_limit, where no JSON
// number the library writes is that decimal, and the amount must be refused rather than
// written rounded.
std::optional<nlohmann::json> euros(std::int64_t cents);

}  // namespace output
