// The facts of the administration's JSON Lines sending (from income 2026) that the writer
// and the checks share: each line's schema id, and the longest text each text of a line
// takes. One line of data per schema: the day the administration publishes a new one, its
// line here changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "fields/elements.h"

namespace fields::sending {

// The resources a fiche points to: the sender's contact, the employer, each employee.
inline constexpr std::string_view contact_schema = "urn:r:d:c:1";
inline constexpr std::string_view organisation_schema = "urn:r:d:o:1";
inline constexpr std::string_view person_schema = "urn:r:d:p:1";

// The 281.10 fiche, per income year.
struct FicheSchema {
    int year;
    std::string_view id;
};
inline constexpr FicheSchema fiche_schemas[] = {
    // Pre-production: the final id follows when the administration publishes the schema.
    {2026, "urn:f:d:2026:10:2"},
};

// The forms the schemas hold a value to, where the checks must know them.
inline constexpr std::string_view national_number_pattern =
    "^[0-9]{2}(0[0-9]|1[0-2]|2[0-9]|3[0-2]|4[0-9]|5[0-2])([0-2][0-9]|3[01])[0-9]{3}([0-8][0-9]|[9][0-7])$";
inline constexpr std::string_view email_pattern = R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}$)";
// An amount is a JSON number in euros; below this many cents its decimal is written exactly
// (output/euro_amount.h), and the checks refuse any amount from it up.
inline constexpr std::int64_t cents_limit = 1'000'000'000'000'000;

// The texts of the lines, by their place in the line, with the longest the schemas take.
// clang-format off
inline constexpr Element key{"k", 255};
inline constexpr Element contact_name{"ln", 50};        // the contact person, as a last name
inline constexpr Element organisation_name{"n", 255};
inline constexpr Element street{"a.s", 100};
inline constexpr Element postcode{"a.p", 50};
inline constexpr Element city{"a.c", 100};
inline constexpr Element last_name{"ln", 50};
inline constexpr Element first_names{"fn", 50};
inline constexpr Element birthplace{"bp", 255};
// clang-format on

}  // namespace fields::sending
