#include "xlsx/messages.h"

#include "files/files.h"
#include "xlsx/references.h"

namespace xlsx::message {

namespace {

const std::string damaged_prefix = "Het Excel-bestand is beschadigd: ";

}  // namespace

std::string display_name(const std::filesystem::path& path) { return files::text(path.filename()); }

std::string display_path(const std::filesystem::path& path) { return files::text(path); }

std::string cannot_open(const std::filesystem::path& path) {
    return "Het bestand \"" + display_name(path) + "\" kan niet geopend worden.";
}

std::string not_a_zip(const std::filesystem::path& path) {
    return "Het bestand \"" + display_name(path) + "\" is geen geldig Excel-bestand (.xlsx).";
}

std::string old_or_protected() {
    return "Het bestand is een oud .xls-bestand of is met een wachtwoord beveiligd. "
           "Sla het op als Excel-werkmap (.xlsx) zonder wachtwoord.";
}

std::string not_a_workbook(const std::filesystem::path& path) {
    return "Het bestand \"" + display_name(path) +
           "\" is een zip-bestand maar geen Excel-werkmap (.xlsx).";
}

std::string damaged_part(std::string_view part, std::string_view what) {
    return damaged_prefix + "onderdeel \"" + std::string(part) + "\" " + std::string(what) + ".";
}

std::string missing_part(std::string_view part) {
    return damaged_prefix + "onderdeel \"" + std::string(part) + "\" ontbreekt.";
}

std::string part_too_large(std::string_view part, std::uint64_t cap_bytes) {
    return "Het Excel-bestand is te groot of beschadigd: onderdeel \"" + std::string(part) +
           "\" is uitgepakt groter dan " + std::to_string(cap_bytes / (1024 * 1024)) + " MiB.";
}

std::string part_inflates_suspiciously(std::string_view part) {
    return "Het Excel-bestand is beschadigd of onveilig: onderdeel \"" + std::string(part) +
           "\" pakt onredelijk groot uit.";
}

std::string part_protected(std::string_view part) {
    return "Het Excel-bestand is met een wachtwoord beveiligd (onderdeel \"" + std::string(part) +
           "\"). Sla het op als Excel-werkmap (.xlsx) zonder wachtwoord.";
}

std::string damaged_sheet(std::size_t sheet_index, std::uint32_t row, std::uint32_t column,
                          std::string_view what) {
    std::string text = damaged_prefix + "werkblad " + std::to_string(sheet_index + 1);
    if (row != 0 && column != 0)
        text += ", cel " + cell_name(row, column);
    else if (row != 0)
        text += ", rij " + std::to_string(row);
    return text + ": " + std::string(what) + ".";
}

}  // namespace xlsx::message
