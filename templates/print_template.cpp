/*
 * Builds the empty print workbook from a single table, print_fields. The index in that table is
 * the slot number, and it fixes both the column on the sheet Afdruklijnen and the row on the sheet
 * Uitleg. Moving an entry therefore moves its column and its explanation together, but the print
 * lines must then fill their slots in the same order. write_print_template makes the workbook,
 * fills both sheets while remembering the first failed call, and closes the workbook before it
 * reports success or failure.
 */
#include "templates/print_template.h"

#include <string>

#include "templates/workbook_file.h"
#include "xlsx/references.h"

namespace templates {

// In slot order: slot 0 goes into column A of a print line, slot 34 into column AI.
const std::array<PrintField, output::lijn_slots> print_fields{{
    {"werkgever_naam", "Naam van de werkgever (Algemeen C9), zoals ingevuld."},
    {"werkgever_adres", "Adres van de werkgever (Algemeen C10)."},
    {"werkgever_postcode", "Postcode van de werkgever (Algemeen C11)."},
    {"werkgever_gemeente", "Gemeente van de werkgever (Algemeen C12)."},
    {"werkgever_ondernemingsnr", "Ondernemingsnummer van de werkgever (Algemeen C14)."},
    {"afdeling", "Afdelingsnummer (Algemeen C25)."},
    {"volgnummer", "Volgnummer van de fiche: 1 voor de eerste rij van het blad Fische28110, dan 2, 3, ..."},
    {"rijksregisternr", "Rijksregisternummer van de werknemer (kolom A), links aangevuld met nullen tot 11 "
                        "tekens; leeg als kolom A leeg is."},
    {"naam", "Naam van de werknemer (kolom B)."},
    {"voornamen", "Voornamen (kolom C)."},
    {"adres", "Adres (kolom D)."},
    {"postcode", "Belgische postcode (kolom E); leeg bij een adres in het buitenland."},
    {"gemeente", "Gemeente (kolom F)."},
    {"landcode", "Landcode van de woonplaats (kolom G): 150 of 0 voor België."},
    {"geboortedatum", "Geboortedatum (kolom H) als tekst dd-mm-jjjj; leeg als niet ingevuld."},
    {"geboorteplaats", "Geboorteplaats (kolom I); leeg als niet ingevuld."},
    {"buitenlandse_postcode", "Buitenlandse postcode (kolom J); leeg als niet ingevuld."},
    {"fiscaal_id", "Buitenlands fiscaal identificatienummer (kolom K); leeg als niet ingevuld."},
    {"datum_in_dienst", "Datum in dienst (kolom L) als tekst dd-mm-jjjj; leeg als niet ingevuld."},
    {"datum_uit_dienst", "Datum uit dienst (kolom M) als tekst dd-mm-jjjj; leeg als niet ingevuld."},
    {"overheidspersoneel", "Overheidspersoneel (kolom N): 0 of 1; 0 als de cel leeg is."},
    {"km_fiets", "Kilometers met de fiets (kolom O), naar boven afgerond op een geheel getal; leeg voor "
                 "inkomstenjaar 2024."},
    {"fietsvergoeding", "Fietsvergoeding in euro (kolom P), zoals ingevuld."},
    {"openbaar_vervoer", "Vergoeding openbaar gemeenschappelijk vervoer in euro (kolom Q)."},
    {"ander_vervoer", "Vergoeding ander vervoermiddel in euro (kolom R)."},
    {"bezoldiging", "Gewone bezoldiging in euro (kolom S)."},
    {"bedrijfsvoorheffing", "Bedrijfsvoorheffing in euro (kolom T)."},
    {"aard_voordelen", "Codeletters van de voordelen van alle aard (kolom U)."},
    {"voordelen_bedrag", "Voordelen van alle aard in euro (kolom V)."},
    {"vergoeding_zonder_normen", "Vergoeding zonder normen in euro (kolom W)."},
    {"vergoeding_met_bewijsstukken", "Vergoeding met bewijsstukken in euro (kolom X)."},
    {"vergoeding_met_normen", "Vergoeding met normen in euro (kolom Y)."},
    {"totaal_bezoldiging", "Bezoldiging plus voordelen van alle aard (S + V) in euro; leeg als dat 0 is."},
    {"totaal_vervoer", "Openbaar vervoer plus ander vervoermiddel (Q + R) in euro, vanaf inkomstenjaar 2024 plus "
                       "fietsvergoeding en voordeel fiets (Q + R + P + Z); leeg als dat 0 is."},
    {"voordeel_fiets", "Voordeel van een fiets ter beschikking in euro (kolom Z), vanaf inkomstenjaar 2024; "
                       "voor 2023 heeft een afdruklijn deze kolom niet."},
}};

// Returns false when the workbook cannot be made, when a checked call fails or when closing fails.
// After a failed cell or column the work goes on, so a false result can still leave a file at
// `path`.
bool write_print_template(const std::filesystem::path& path) {
    lxw_workbook* wb = new_workbook(path);
    if (!wb) return false;
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* wrap = workbook_add_format(wb);
    format_set_text_wrap(wrap);
    format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);

    lxw_error first = LXW_NO_ERROR;
    // Keeps the first error only, since later ones may merely follow from it. It does not return
    // early: once the workbook exists, every path must reach workbook_close, which also frees it
    // and its formats.
    auto check = [&first](lxw_error e) {
        if (first == LXW_NO_ERROR) first = e;
    };

    // Only the header row: the tool appends each print line below the sheet's last row.
    lxw_worksheet* lines = workbook_add_worksheet(wb, "Afdruklijnen");
    // Slot and column index are the same number, both counted from 0: slot 0 heads column A and
    // slot 34 column AI. The names in this row are the merge fields a word processor offers, so
    // renaming one breaks documents that already use it.
    for (std::size_t slot = 0; slot < print_fields.size(); ++slot) {
        const auto col = static_cast<lxw_col_t>(slot);
        check(worksheet_set_column(lines, col, col, 16, nullptr));
        check(worksheet_write_string(lines, 0, col, print_fields[slot].name, bold));
    }
    // Keeps the header row in view when the print lines below it are scrolled.
    worksheet_freeze_panes(lines, 1, 0);

    lxw_worksheet* help = workbook_add_worksheet(wb, "Uitleg");
    check(worksheet_set_column(help, 0, 1, 7, nullptr));
    check(worksheet_set_column(help, 2, 2, 30, nullptr));
    // The wrapping is set on the column: the explanations below are written without a format of
    // their own and take it from here. The header in this column has its own bold format, so it
    // does not wrap.
    check(worksheet_set_column(help, 3, 3, 90, wrap));
    const char* headers[] = {"Slot", "Kolom", "Samenvoegveld", "Inhoud"};
    // The 4 must stay equal to the number of headers, and their order to the columns filled in the
    // loop below.
    for (lxw_col_t col = 0; col < 4; ++col) check(worksheet_write_string(help, 0, col, headers[col], bold));
    for (std::size_t slot = 0; slot < print_fields.size(); ++slot) {
        // Row 0 holds the headers, so slot 0 lands in row index 1 and slot 34 in row index 35.
        const auto row = static_cast<lxw_row_t>(slot + 1);
        check(worksheet_write_number(help, row, 0, static_cast<double>(slot), nullptr));
        // "A" .. "AH": the column of the slot on the first sheet.
        std::string letters;
        // Column names count from 1, hence slot + 1: slot 34 gives 35, which is 26 + 9, so "AI".
        // The function appends, so `letters` has to start empty for each slot.
        xlsx::append_column_name(letters, static_cast<std::uint32_t>(slot + 1));
        check(worksheet_write_string(help, row, 1, letters.c_str(), nullptr));
        check(worksheet_write_string(help, row, 2, print_fields[slot].name, nullptr));
        check(worksheet_write_string(help, row, 3, print_fields[slot].holds, nullptr));
    }
    // Row index 36 is the first one below the table, whose last slot, 34, fills row 35. The number
    // is fixed: with one more slot the note would land on that slot's row and has to move down. In
    // column A no wrapping applies, so the sentence runs on over the empty cells beside it.
    check(worksheet_write_string(help, 36, 0,
                                 "De lijnen op het eerste blad komen van fiche28110: elke fiche van het Excel "
                                 "bestand geeft er een, onder de koprij. Gebruik dit bestand als gegevensbron "
                                 "van de samenvoeging in de tekstverwerker.",
                                 nullptr));
    // Closing is what writes the file, so its result counts as much as that of the calls before
    // it. It comes before the check of `first`, so that the workbook is released after a failure
    // too.
    const lxw_error closed = workbook_close(wb);
    return first == LXW_NO_ERROR && closed == LXW_NO_ERROR;
}

}  // namespace templates
