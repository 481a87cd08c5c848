// Every failure of the package layer as the sentence the user reads, word for word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "xlsx/messages.h"

namespace {

using xlsx::Damage;
using xlsx::Error;
using xlsx::ErrorKind;

// The words the program itself uses for the print template and the print workbook.
const xlsx::message::Words print_words{.template_file = "printsjabloon", .appended_file = "printbestand"};

const std::filesystem::path workbook = std::filesystem::path("map") / "werkmap.xlsx";

Error part(Damage damage) { return xlsx::damaged_part("xl/styles.xml", damage); }

Error sheet(Damage damage, std::uint32_t row, std::uint32_t column, std::string detail = {}, std::uint64_t count = 0) {
    return Error{.kind = ErrorKind::sheet_damaged, .damage = damage, .sheet = 1, .row = row, .column = column,
                 .detail = std::move(detail), .count = count};
}

Error in_template(Damage damage) {
    return Error{.kind = ErrorKind::template_damaged, .damage = damage, .part = "xl/worksheets/sheet1.xml", .row = 3};
}

TEST(Messages, EachErrorReadsAsThisSentence) {
    const std::string damaged = "Het Excel-bestand is beschadigd: ";
    const std::string styles = damaged + "onderdeel \"xl/styles.xml\" ";
    const std::string template_damaged = "Het printsjabloon is beschadigd: ";
    const struct {
        Error error;
        std::string sentence;
    } cases[] = {
        {{.kind = ErrorKind::cannot_open, .file = workbook}, "Het bestand \"werkmap.xlsx\" kan niet geopend worden."},
        {{.kind = ErrorKind::not_a_zip, .file = workbook},
         "Het bestand \"werkmap.xlsx\" is geen geldig Excel-bestand (.xlsx)."},
        {{.kind = ErrorKind::old_or_protected, .file = workbook},
         "Het bestand is een oud .xls-bestand of is met een wachtwoord beveiligd. "
         "Sla het op als Excel-werkmap (.xlsx) zonder wachtwoord."},
        {{.kind = ErrorKind::not_a_workbook, .file = workbook},
         "Het bestand \"werkmap.xlsx\" is een zip-bestand maar geen Excel-werkmap (.xlsx)."},
        {{.kind = ErrorKind::no_such_sheet, .sheet = 2}, "De werkmap heeft geen werkblad 3."},
        {{.kind = ErrorKind::part_missing, .part = "xl/styles.xml"}, styles + "ontbreekt."},
        {{.kind = ErrorKind::part_too_large, .part = "xl/styles.xml", .count = 64 * 1024 * 1024},
         "Het Excel-bestand is te groot of beschadigd: onderdeel \"xl/styles.xml\" is uitgepakt groter dan 64 MiB."},
        {{.kind = ErrorKind::part_inflates_suspiciously, .part = "xl/styles.xml"},
         "Het Excel-bestand is beschadigd of onveilig: onderdeel \"xl/styles.xml\" pakt onredelijk groot uit."},
        {{.kind = ErrorKind::part_protected, .part = "xl/styles.xml"},
         "Het Excel-bestand is met een wachtwoord beveiligd (onderdeel \"xl/styles.xml\"). "
         "Sla het op als Excel-werkmap (.xlsx) zonder wachtwoord."},

        {part(Damage::out_of_memory), styles + "kan niet gelezen worden (geen geheugen)."},
        {{.kind = ErrorKind::part_damaged, .damage = Damage::not_xml, .part = "xl/styles.xml", .row = 2, .column = 17},
         styles + "is geen geldige XML (regel 2, kolom 17)."},
        {part(Damage::too_deep), styles + "is te diep genest."},
        {part(Damage::doctype), styles + "bevat een DOCTYPE, wat in een Excel-bestand niet hoort."},
        {part(Damage::entity), styles + "bevat een entiteitsdeclaratie, wat in een Excel-bestand niet hoort."},
        {part(Damage::crc_mismatch), styles + "klopt niet met zijn controlegetal."},
        {part(Damage::unknown_method), styles + "is op een onbekende manier ingepakt."},
        {part(Damage::unreadable), styles + "kan niet gelezen worden."},
        {part(Damage::too_many_sheets), styles + "noemt te veel werkbladen."},
        {part(Damage::unknown_sheet), styles + "noemt een werkblad dat niet bestaat."},
        {part(Damage::too_many_strings), styles + "bevat te veel teksten."},
        {part(Damage::too_much_text), styles + "bevat te veel tekst."},
        {part(Damage::text_too_long), styles + "bevat een te lange tekst."},
        {part(Damage::too_many_relationships), styles + "bevat te veel relaties."},
        {part(Damage::too_many_number_formats), styles + "bevat te veel getalnotaties."},
        {part(Damage::too_many_cell_formats), styles + "bevat te veel celopmaken."},

        {sheet(Damage::text_too_long, 5, 2), damaged + "werkblad 2, cel B5: bevat een te lange tekst."},
        {sheet(Damage::bad_row_number, 0, 0, "x1"), damaged + "werkblad 2: ongeldig rijnummer \"x1\"."},
        {sheet(Damage::rows_not_ascending, 3, 0, "", 5),
         damaged + "werkblad 2, rij 3: de rijnummers lopen niet op (rij 3 na rij 5)."},
        {sheet(Damage::too_many_rows, 0, 0), damaged + "werkblad 2: te veel rijen."},
        {sheet(Damage::bad_cell_reference, 5, 0, "XFE5"), damaged + "werkblad 2, rij 5: ongeldige celverwijzing \"XFE5\"."},
        {sheet(Damage::cell_of_other_row, 5, 0, "A6"),
         damaged + "werkblad 2, rij 5: bevat cel A6, die niet in deze rij hoort."},
        {sheet(Damage::too_many_cells, 5, 0), damaged + "werkblad 2, rij 5: te veel cellen."},
        {sheet(Damage::unknown_cell_type, 5, 2), damaged + "werkblad 2, cel B5: heeft een onbekend celtype."},
        {sheet(Damage::bad_style, 5, 2, "-1"), damaged + "werkblad 2, cel B5: verwijst naar opmaak \"-1\", die niet bestaat."},
        {sheet(Damage::unknown_style, 5, 2, "7", 2),
         damaged + "werkblad 2, cel B5: verwijst naar opmaak 7, die niet bestaat (de werkmap heeft er 2)."},
        {sheet(Damage::too_many_shared_formulas, 5, 2), damaged + "werkblad 2, cel B5: bevat te veel gedeelde formules."},
        {sheet(Damage::too_much_formula_text, 5, 2),
         damaged + "werkblad 2, cel B5: bevat te veel tekst in gedeelde formules."},
        {sheet(Damage::row_text_too_large, 5, 2), damaged + "werkblad 2, cel B5: de rij bevat te veel tekst."},
        {sheet(Damage::sheet_text_too_large, 5, 2), damaged + "werkblad 2, cel B5: het werkblad bevat te veel tekst."},
        {sheet(Damage::bad_number, 5, 2, "12abc"), damaged + "werkblad 2, cel B5: bevat een ongeldig getal \"12abc\"."},
        {sheet(Damage::unknown_shared_string, 5, 2, "9", 2),
         damaged + "werkblad 2, cel B5: verwijst naar gedeelde tekst 9, die niet bestaat (de werkmap heeft er 2)."},
        {sheet(Damage::bad_boolean, 5, 2, "2"), damaged + "werkblad 2, cel B5: bevat een ongeldige waarheidswaarde \"2\"."},
        {sheet(Damage::bad_date, 5, 2, "2023-02-30"),
         damaged + "werkblad 2, cel B5: bevat een ongeldige datum \"2023-02-30\"."},

        {in_template(Damage::bad_utf16),
         template_damaged + "werkblad \"xl/worksheets/sheet1.xml\" heeft ongeldige UTF-16-tekst."},
        {in_template(Damage::not_xml),
         template_damaged + "werkblad \"xl/worksheets/sheet1.xml\" is geen geldige XML (regel 3)."},
        {in_template(Damage::no_sheet_data), template_damaged + "werkblad \"xl/worksheets/sheet1.xml\" heeft geen sheetData."},
        {in_template(Damage::too_deep), template_damaged + "het werkblad is te diep genest."},
        {in_template(Damage::doctype), template_damaged + "het werkblad bevat een DOCTYPE."},
        {in_template(Damage::entity), template_damaged + "het werkblad bevat een DOCTYPE."},
        {in_template(Damage::not_a_worksheet), template_damaged + "het eerste blad is geen werkblad."},
        {in_template(Damage::sheet_data_twice), template_damaged + "het werkblad heeft twee keer sheetData."},
        {in_template(Damage::bad_row_number), template_damaged + "het werkblad heeft een ongeldig rijnummer."},
        {in_template(Damage::rows_not_ascending),
         template_damaged + "de rijen van het werkblad staan niet in oplopende volgorde."},
        {in_template(Damage::no_worksheet), template_damaged + "het heeft geen werkblad."},
        {in_template(Damage::sheet_part_missing), template_damaged + "onderdeel \"xl/worksheets/sheet1.xml\" ontbreekt."},
        {{.kind = ErrorKind::template_encoding, .part = "xl/worksheets/sheet1.xml", .detail = "iso-8859-1"},
         "Het printsjabloon gebruikt een tekencodering die niet ondersteund wordt (iso-8859-1) in werkblad "
         "\"xl/worksheets/sheet1.xml\"."},
        {{.kind = ErrorKind::template_out_of_memory}, "Onvoldoende geheugen om het printsjabloon te lezen."},
        {{.kind = ErrorKind::rows_do_not_fit}, "Het printbestand kan niet meer dan 1048576 rijen en 16384 kolommen bevatten."},
        {{.kind = ErrorKind::packing_out_of_memory}, "Onvoldoende geheugen om het printbestand in te pakken."},
        {{.kind = ErrorKind::temporary_not_created, .file = "map"}, "Kan geen tijdelijk bestand aanmaken in map"},
        {{.kind = ErrorKind::temporary_not_written, .file = "rijen.tmp"},
         "Kan niet schrijven in het tijdelijke bestand rijen.tmp"},
        {{.kind = ErrorKind::save_failed, .file = "uit.xlsx"}, "Kan het printbestand niet opslaan: uit.xlsx"},
    };
    for (const auto& c : cases) EXPECT_EQ(xlsx::message::to_dutch(c.error, print_words), c.sentence);
}

// Without the caller's words the package layer names its files in general terms.
TEST(Messages, TheCallersWordsNameTheFiles) {
    EXPECT_EQ(xlsx::message::to_dutch({.kind = ErrorKind::save_failed, .file = "uit.xlsx"}),
              "Kan het werkboek niet opslaan: uit.xlsx");
    EXPECT_EQ(xlsx::message::to_dutch({.kind = ErrorKind::template_out_of_memory}),
              "Onvoldoende geheugen om het sjabloon te lezen.");
}

}  // namespace
