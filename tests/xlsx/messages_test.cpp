// The package layer's failures as the user reads them: one sentence of each kind (where the
// fault is, and how a name, a number or a count is shown), and a sentence of its own for
// each damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "xlsx/messages.h"

namespace {

using xlsx::Damage;
using xlsx::Error;
using xlsx::ErrorKind;

// The words the program itself uses for the print template and the print workbook.
const xlsx::message::Words print_words{.template_file = "printsjabloon", .appended_file = "printbestand"};

Error sheet(Damage damage, std::uint32_t row, std::uint32_t column, std::string detail = {}, std::uint64_t count = 0) {
    return Error{.kind = ErrorKind::sheet_damaged, .damage = damage, .sheet = 1, .row = row, .column = column,
                 .detail = std::move(detail), .count = count};
}

TEST(Messages, OneSentenceOfEachKind) {
    const std::string damaged = "Het Excel-bestand is beschadigd: ";
    const struct {
        const char* kind;
        Error error;
        std::string sentence;
    } cases[] = {
        {"the workbook by its name, without its folder",
         {.kind = ErrorKind::cannot_open, .file = std::filesystem::path("map") / "werkmap.xlsx"},
         "Het bestand \"werkmap.xlsx\" kan niet geopend worden."},
        {"a written file by its whole path", {.kind = ErrorKind::save_failed, .file = "map/uit.xlsx"},
         "Kan het printbestand niet opslaan: map/uit.xlsx"},
        {"a sheet counted from 1", {.kind = ErrorKind::no_such_sheet, .sheet = 2}, "De werkmap heeft geen werkblad 3."},
        {"a part, with the line and column of its XML",
         {.kind = ErrorKind::part_damaged, .damage = Damage::not_xml, .part = "xl/styles.xml", .row = 2, .column = 17},
         damaged + "onderdeel \"xl/styles.xml\" is geen geldige XML (regel 2, kolom 17)."},
        {"a cap in bytes shown in MiB",
         {.kind = ErrorKind::part_too_large, .part = "xl/styles.xml", .count = 64 * 1024 * 1024},
         "Het Excel-bestand is te groot of beschadigd: onderdeel \"xl/styles.xml\" is uitgepakt groter dan 64 MiB."},
        {"a cell by its name, with what it holds", sheet(Damage::bad_number, 5, 28, "12abc"),
         damaged + "werkblad 2, cel AB5: bevat een ongeldig getal \"12abc\"."},
        {"a row, with the row before it", sheet(Damage::rows_not_ascending, 3, 0, "", 5),
         damaged + "werkblad 2, rij 3: de rijnummers lopen niet op (rij 3 na rij 5)."},
        {"the sheet alone", sheet(Damage::bad_row_number, 0, 0, "x1"), damaged + "werkblad 2: ongeldig rijnummer \"x1\"."},
        {"a count of what the workbook has", sheet(Damage::unknown_style, 5, 2, "7", 2),
         damaged + "werkblad 2, cel B5: verwijst naar opmaak 7, die niet bestaat (de werkmap heeft er 2)."},
        {"the template in the caller's words, its fault told of its sheet",
         {.kind = ErrorKind::template_damaged, .damage = Damage::not_xml, .part = "xl/worksheets/sheet1.xml", .row = 3},
         "Het printsjabloon is beschadigd: werkblad \"xl/worksheets/sheet1.xml\" is geen geldige XML (regel 3)."},
        {"the sheet's limits in figures", {.kind = ErrorKind::rows_do_not_fit},
         "Het printbestand kan niet meer dan 1048576 rijen en 16384 kolommen bevatten."},
    };
    for (const auto& c : cases) EXPECT_EQ(xlsx::message::to_dutch(c.error, print_words), c.sentence) << c.kind;
}

// Without the caller's words the package layer names its files in general terms.
TEST(Messages, TheCallersWordsNameTheFiles) {
    EXPECT_EQ(xlsx::message::to_dutch({.kind = ErrorKind::save_failed, .file = "uit.xlsx"}),
              "Kan het werkboek niet opslaan: uit.xlsx");
    EXPECT_EQ(xlsx::message::to_dutch({.kind = ErrorKind::template_out_of_memory}),
              "Onvoldoende geheugen om het sjabloon te lezen.");
}

// Two damages that read alike would send whoever repairs the file after the wrong fault.
// The damages any part or sheet can have are those listed before the template's own.
TEST(Messages, EachDamageReadsAsASentenceOfItsOwn) {
    std::map<std::string, int> seen;
    for (int d = static_cast<int>(Damage::out_of_memory); d <= static_cast<int>(Damage::bad_date); ++d) {
        const std::string sentence = xlsx::message::to_dutch(xlsx::damaged_part("xl/styles.xml", static_cast<Damage>(d)));
        const auto [first, fresh] = seen.emplace(sentence, d);
        EXPECT_TRUE(fresh) << "damages " << first->second << " and " << d << " both read: " << sentence;
    }
}

}  // namespace
