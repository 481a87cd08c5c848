// The titles and texts of the boxes the program shows, in one place. A path shows with "/"
// between folders, on Windows too.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/files.h"
#include "input/read_error.h"
#include "xlsx/messages.h"

namespace app::messages {

// Choosing the input file.
inline constexpr std::string_view empty_choice_title = "Lege bestandsnaam";
inline constexpr std::string_view empty_choice_text = "Geen excel bestand gekozen";
inline constexpr std::string_view wrong_file_title = "Verkeerd bestand";
inline constexpr std::string_view wrong_file_text = "Geen .xlsx of .xls bestand gekozen";
inline constexpr std::string_view no_template_title = "Programma stopt wegens verschillende bestandslokatie";
inline std::string no_template_text(const std::filesystem::path& input) {
    return "Het bestand 28110_GEN_PRINT.xlsx moet in dezelfde folder staan als het " + files::generic_text(input) +
           " bestand";
}
inline constexpr std::string_view settings_title = "Instellingenbestand niet bruikbaar";
inline std::string unknown_loglevel_text(std::string_view level, const std::filesystem::path& settings_file) {
    return "Onbekend logniveau '" + std::string(level) + "' in " + files::generic_text(settings_file) +
           ". Gebruik DEBUG, NOTSET, INFO, WARNING, WARN, ERROR, CRITICAL of FATAL.";
}
inline std::string log_unusable_text(const std::filesystem::path& log_file) {
    return "Het logbestand " + files::generic_text(log_file) + " kan niet geopend worden.";
}
inline constexpr std::string_view template_clash_title = "Verkeerde bestandsnaam";
inline constexpr std::string_view template_clash_text =
    "Het Excel bestand mag niet 28110.xlsx heten: het GEN_PRINT bestand zou dan het "
    "afdruksjabloon 28110_GEN_PRINT.xlsx overschrijven. Geef het Excel bestand een andere naam.";

// The run.
inline constexpr std::string_view validation_title = "Validatie";
inline constexpr std::string_view validation_text =
    "Het excel bestand wordt gevalideerd op mogelijke fouten. Click ok om deze controle te starten.";
inline constexpr std::string_view errors_title = "Fouten gevonden";
inline constexpr std::string_view errors_text =
    "Welke fouten dit zijn kan je lezen in Fische28110_ERROR.txt\n Verbeter deze fouten en start het conversieprogramma dan opnieuw.";
inline constexpr std::string_view write_failed_title = "Kan bestand niet aanmaken, bestand is in gebruik";
inline std::string write_failed_text(const std::filesystem::path& output) { return files::generic_text(output); }
inline constexpr std::string_view done_title = "Fische281.10 en GEN_PRINT bestand \n aangemaakt \n";
inline std::string done_text(const std::filesystem::path& declaration, const std::filesystem::path& print_workbook) {
    return files::generic_text(declaration) + "\n\n" + files::generic_text(print_workbook);
}
inline constexpr std::string_view unreadable_input_title = "Excel bestand niet leesbaar";
inline constexpr std::string_view unreadable_template_title = "Afdruksjabloon niet leesbaar";
inline constexpr std::string_view too_few_sheets_text =
    "Het Excel bestand moet minstens twee werkbladen hebben: de algemene gegevens en de fiches.";
inline constexpr std::string_view folder_title = "Map niet bruikbaar";
inline std::string folder_unusable_text(const std::filesystem::path& folder) {
    return "De map " + files::generic_text(folder) + " kan niet geopend worden.";
}
inline constexpr std::string_view report_title = "Foutenbestand niet bruikbaar";
inline constexpr std::string_view totals_title = "Bedragen te groot";
inline constexpr std::string_view totals_text =
    "De controletotalen van de aangifte zijn te groot om weg te schrijven. "
    "Controleer de bedragen in het Excel bestand.";

// Anything the program did not foresee: the box app::guarded shows.
inline constexpr std::string_view unexpected_title = "Onverwachte fout";
inline std::string unexpected_text(std::string_view what) {
    return "Het programma stopt door een onverwachte fout (" + std::string(what) +
           "). Start het conversieprogramma opnieuw; blijft de fout, meld ze dan met dit bericht.";
}

// Every title above; a new box's title goes here too. The guide's list of messages
// (docs/handleiding.md) explains each box the clerk can see and names no other, and a test
// holds the two together: a title added or reworded here without the guide fails it.
inline constexpr std::string_view titles[] = {
    empty_choice_title, wrong_file_title, no_template_title, settings_title, template_clash_title,
    validation_title, errors_title, write_failed_title, done_title, unreadable_input_title,
    unreadable_template_title, folder_title, report_title, totals_title, unexpected_title,
};

// A workbook that cannot be read, or a print workbook that cannot be made, in the words
// the clerk knows the files by.
inline std::string error_text(const xlsx::Error& error) {
    return xlsx::message::to_dutch(error, {.template_file = "afdruksjabloon", .appended_file = "GEN_PRINT bestand"});
}

// Fiche rows that cannot be read: the sheet, or the copy the run keeps of its rows.
inline std::string error_text(const input::ReadError& error) {
    return error.copy ? input::to_dutch(error.copy, "fiches") : error_text(error.sheet);
}

}  // namespace app::messages
