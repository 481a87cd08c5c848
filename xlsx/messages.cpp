#include "xlsx/messages.h"

#include "files/files.h"
#include "xlsx/limits.h"
#include "xlsx/references.h"

namespace xlsx::message {

namespace {

const std::string damaged_prefix = "Het Excel-bestand is beschadigd: ";

// The file name as the user knows it, in UTF-8.
std::string display_name(const std::filesystem::path& path) { return files::text(path.filename()); }

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// What is wrong with a part or a cell, as the end of a sentence about it.
std::string what_is_wrong(const Error& e) {
    const std::string count = std::to_string(e.count);
    switch (e.damage) {
        case Damage::out_of_memory: return "kan niet gelezen worden (geen geheugen)";
        case Damage::not_xml:
            return "is geen geldige XML (regel " + std::to_string(e.row) + ", kolom " + std::to_string(e.column) + ")";
        case Damage::too_deep: return "is te diep genest";
        case Damage::doctype: return "bevat een DOCTYPE, wat in een Excel-bestand niet hoort";
        case Damage::entity: return "bevat een entiteitsdeclaratie, wat in een Excel-bestand niet hoort";
        case Damage::crc_mismatch: return "klopt niet met zijn controlegetal";
        case Damage::unknown_method: return "is op een onbekende manier ingepakt";
        case Damage::unreadable: return "kan niet gelezen worden";
        case Damage::too_many_sheets: return "noemt te veel werkbladen";
        case Damage::unknown_sheet: return "noemt een werkblad dat niet bestaat";
        case Damage::too_many_strings: return "bevat te veel teksten";
        case Damage::too_much_text: return "bevat te veel tekst";
        case Damage::text_too_long: return "bevat een te lange tekst";
        case Damage::too_many_relationships: return "bevat te veel relaties";
        case Damage::too_many_number_formats: return "bevat te veel getalnotaties";
        case Damage::too_many_cell_formats: return "bevat te veel celopmaken";
        case Damage::bad_row_number: return "ongeldig rijnummer " + in_quotes(e.detail);
        case Damage::rows_not_ascending:
            return "de rijnummers lopen niet op (rij " + std::to_string(e.row) + " na rij " + count + ")";
        case Damage::too_many_rows: return "te veel rijen";
        case Damage::bad_cell_reference: return "ongeldige celverwijzing " + in_quotes(e.detail);
        case Damage::cell_of_other_row: return "bevat cel " + e.detail + ", die niet in deze rij hoort";
        case Damage::too_many_cells: return "te veel cellen";
        case Damage::unknown_cell_type: return "heeft een onbekend celtype";
        case Damage::bad_style: return "verwijst naar opmaak " + in_quotes(e.detail) + ", die niet bestaat";
        case Damage::unknown_style:
            return "verwijst naar opmaak " + e.detail + ", die niet bestaat (de werkmap heeft er " + count + ")";
        case Damage::too_many_shared_formulas: return "bevat te veel gedeelde formules";
        case Damage::too_much_formula_text: return "bevat te veel tekst in gedeelde formules";
        case Damage::row_text_too_large: return "de rij bevat te veel tekst";
        case Damage::sheet_text_too_large: return "het werkblad bevat te veel tekst";
        case Damage::bad_number: return "bevat een ongeldig getal " + in_quotes(e.detail);
        case Damage::unknown_shared_string:
            return "verwijst naar gedeelde tekst " + e.detail + ", die niet bestaat (de werkmap heeft er " + count + ")";
        case Damage::bad_boolean: return "bevat een ongeldige waarheidswaarde " + in_quotes(e.detail);
        case Damage::bad_date: return "bevat een ongeldige datum " + in_quotes(e.detail);
        case Damage::none:
        case Damage::bad_utf16:
        case Damage::not_a_worksheet:
        case Damage::sheet_data_twice:
        case Damage::no_sheet_data:
        case Damage::no_worksheet:
        case Damage::sheet_part_missing: break;  // the template's own: see below
    }
    return "kan niet gelezen worden";
}

// What is wrong with the template's first worksheet. The template is read once, whole,
// and its faults are told in terms of the sheet rather than of its bytes.
std::string what_is_wrong_in_template(const Error& e) {
    const std::string sheet = "werkblad " + in_quotes(e.part);
    switch (e.damage) {
        case Damage::bad_utf16: return sheet + " heeft ongeldige UTF-16-tekst";
        case Damage::not_xml: return sheet + " is geen geldige XML (regel " + std::to_string(e.row) + ")";
        case Damage::no_sheet_data: return sheet + " heeft geen sheetData";
        case Damage::too_deep: return "het werkblad is te diep genest";
        // An entity can only be declared inside a DOCTYPE.
        case Damage::doctype:
        case Damage::entity: return "het werkblad bevat een DOCTYPE";
        case Damage::not_a_worksheet: return "het eerste blad is geen werkblad";
        case Damage::sheet_data_twice: return "het werkblad heeft twee keer sheetData";
        case Damage::bad_row_number: return "het werkblad heeft een ongeldig rijnummer";
        case Damage::rows_not_ascending: return "de rijen van het werkblad staan niet in oplopende volgorde";
        case Damage::no_worksheet: return "het heeft geen werkblad";
        case Damage::sheet_part_missing: return "onderdeel " + in_quotes(e.part) + " ontbreekt";
        default: return what_is_wrong(e);
    }
}

std::string where_in_sheet(const Error& e) {
    std::string text = "werkblad " + std::to_string(e.sheet + 1);
    if (e.row != 0 && e.column != 0)
        text += ", cel " + cell_name(e.row, e.column);
    else if (e.row != 0)
        text += ", rij " + std::to_string(e.row);
    return text;
}

}  // namespace

std::string to_dutch(const Error& e, const Words& words) {
    const std::string part = in_quotes(e.part);
    const std::string template_file(words.template_file);
    const std::string appended_file(words.appended_file);
    switch (e.kind) {
        case ErrorKind::none: return {};
        case ErrorKind::cannot_open: return "Het bestand " + in_quotes(display_name(e.file)) + " kan niet geopend worden.";
        case ErrorKind::not_a_zip:
            return "Het bestand " + in_quotes(display_name(e.file)) + " is geen geldig Excel-bestand (.xlsx).";
        case ErrorKind::old_or_protected:
            return "Het bestand is een oud .xls-bestand of is met een wachtwoord beveiligd. "
                   "Sla het op als Excel-werkmap (.xlsx) zonder wachtwoord.";
        case ErrorKind::not_a_workbook:
            return "Het bestand " + in_quotes(display_name(e.file)) + " is een zip-bestand maar geen Excel-werkmap (.xlsx).";
        case ErrorKind::no_such_sheet: return "De werkmap heeft geen werkblad " + std::to_string(e.sheet + 1) + ".";
        case ErrorKind::part_missing: return damaged_prefix + "onderdeel " + part + " ontbreekt.";
        case ErrorKind::part_damaged: return damaged_prefix + "onderdeel " + part + " " + what_is_wrong(e) + ".";
        case ErrorKind::part_too_large:
            return "Het Excel-bestand is te groot of beschadigd: onderdeel " + part + " is uitgepakt groter dan " +
                   std::to_string(e.count / (1024 * 1024)) + " MiB.";
        case ErrorKind::part_inflates_suspiciously:
            return "Het Excel-bestand is beschadigd of onveilig: onderdeel " + part + " pakt onredelijk groot uit.";
        case ErrorKind::part_protected:
            return "Het Excel-bestand is met een wachtwoord beveiligd (onderdeel " + part +
                   "). Sla het op als Excel-werkmap (.xlsx) zonder wachtwoord.";
        case ErrorKind::sheet_damaged: return damaged_prefix + where_in_sheet(e) + ": " + what_is_wrong(e) + ".";
        case ErrorKind::template_damaged:
            return "Het " + template_file + " is beschadigd: " + what_is_wrong_in_template(e) + ".";
        case ErrorKind::template_encoding:
            return "Het " + template_file + " gebruikt een tekencodering die niet ondersteund wordt (" + e.detail +
                   ") in werkblad " + part + ".";
        case ErrorKind::template_out_of_memory: return "Onvoldoende geheugen om het " + template_file + " te lezen.";
        case ErrorKind::rows_do_not_fit:
            return "Het " + appended_file + " kan niet meer dan " + std::to_string(limits::max_row) + " rijen en " +
                   std::to_string(limits::max_column) + " kolommen bevatten.";
        case ErrorKind::packing_out_of_memory: return "Onvoldoende geheugen om het " + appended_file + " in te pakken.";
        case ErrorKind::temporary_not_created: return "Kan geen tijdelijk bestand aanmaken in " + files::text(e.file);
        case ErrorKind::temporary_not_written: return "Kan niet schrijven in het tijdelijke bestand " + files::text(e.file);
        case ErrorKind::save_failed: return "Kan het " + appended_file + " niet opslaan: " + files::text(e.file);
    }
    return {};
}

}  // namespace xlsx::message
