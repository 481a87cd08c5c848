// Which number formats make a number cell a date-time.
#include <gtest/gtest.h>

#include "xlsx/styles.h"

namespace {

// Tests two ways of telling a date-time format: by its format code, from a table of codes with the
// expected answer, and by the id of a built-in format, over the ids below 200.
struct Format {
    const char* code;
    bool is_date;
};

// A d counts only outside quotes, escapes, paddings and colours, so "d"0 and [Red]#,##0 are
// numbers, while "dag "d has one d that counts.
const Format formats[] = {
    {"dd/mm/yyyy", true},
    {"d-mmm", true},
    {"[$-813]d mmmm yyyy", true},
    {"yyyy-mm-dd hh:mm:ss.000", true},
    {"h:mm AM/PM", true},
    {"[h]:mm:ss", true},
    {"[mm]:ss", true},
    {"[SS]", true},
    {"General", false},
    {"0.00", false},
    {"#,##0.00 \"EUR\"", false},
    {"\"d\"0", false},
    {"\\d0", false},
    {"_d0", false},
    {"*d0", false},
    {"[Red]#,##0", false},
    {"[>=100]0;[Red]0", false},
    {"[$\xE2\x82\xAC-813] #,##0.00", false},
    {"0.00E+00", false},
    {"@", false},
    {"\"dag \"d", true},
};

TEST(DateFormats, CustomCodes) {
    for (const Format& f : formats) {
        SCOPED_TRACE(f.code);
        EXPECT_EQ(xlsx::is_date_format_code(f.code), f.is_date);
    }
}

TEST(DateFormats, BuiltInIds) {
    for (std::uint32_t id = 0; id < 200; ++id) {
        const bool expected = (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
        EXPECT_EQ(xlsx::is_date_format_id(id), expected) << id;
    }
}

}  // namespace
