// The error text of a failing field and the quoting of its messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validation/error_text.h"

namespace {

struct TextCase {
    std::vector<std::string> messages;
    std::string expected;
};

TEST(ErrorText, QuotesEachMessage) {
    const std::vector<TextCase> cases = {
        {{"verplicht veld"}, R"({'f2013_naam': ['verplicht veld']})"},
        {{"maximaal 11 tekens", "voldoet niet aan het patroon ^[0-9]*"},
         R"({'f2013_naam': ['maximaal 11 tekens', 'voldoet niet aan het patroon ^[0-9]*']})"},
        // A single quote and no double quote: double quotes around the message.
        {{"dat's fout"}, R"({'f2013_naam': ["dat's fout"]})"},
        // Both kinds: single quotes, the inner single quote escaped.
        {{"dat's \"fout\""}, R"({'f2013_naam': ['dat\'s "fout"']})"},
        // A backslash is written twice.
        {{R"(patroon \.)"}, R"({'f2013_naam': ['patroon \\.']})"},
        {{"twee\nregels"}, R"({'f2013_naam': ['twee\nregels']})"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(validation::error_text("f2013_naam", c.messages), c.expected);
}

}  // namespace
