// Which names the sweep at the start of a run takes for temporary files of ours: only those
// this program gives, never a clerk's file nor another program's.
#include "app/leftovers.h"

#include <gtest/gtest.h>

namespace {

TEST(Leftovers, OnlyNamesThisProgramGivesAreOurs) {
    struct Case {
        const char* name;
        bool ours;
    };
    const Case cases[] = {
        {"~fiche28110-fiches-0123456789abcdef.tmp", true},
        {"~fiche28110-rijen-fedcba9876543210.tmp", true},
        {"~fiche28110-werkboek-0123456789abcdef.tmp", true},
        {"~fiche28110-werkboek-0123456789abcdef.tmp.a1B2c3", true},  // an earlier version's zip library
        {".lonen.xml.0123456789abcdef.tmp", true},
        {".Lönen été.xml.0123456789abcdef.tmp", true},
        {"lonen.xml", false},
        {"lonen_GEN_PRINT.xlsx", false},
        {"Fische28110_ERROR.txt", false},
        {"~$lonen.xlsx", false},  // Excel's mark of an open workbook
        {"~fiche28110-0123456789abcdef.tmp", false},
        {"~fiche28110-fiches-0123456789ABCDEF.tmp", false},
        {"~fiche28110-fiches-0123456789abcde.tmp", false},
        {"~fiche28110-fiches-0123456789abcdef.txt", false},
        {"~fiche28110-werkboek-0123456789abcdef.tmp.a1B2c", false},
        {".lonen.txt.0123456789abcdef.tmp", false},
        {".xml.0123456789abcdef.tmp", false},
        {"lonen.xml.0123456789abcdef.tmp", false},
        {".lonen.xml.0123456789abcdef.tmp.bak", false},
    };
    for (const Case& c : cases) EXPECT_EQ(app::temporary_name(c.name), c.ours) << c.name;
}

}  // namespace
