// The Dutch sentences the workbook reader returns when a file cannot be read. They name
// the part (or sheet and cell) so that whoever repairs the file knows where to look.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace xlsx::message {

// The file name as the user knows it, in UTF-8.
std::string display_name(const std::filesystem::path& path);
// The whole path, in UTF-8, for files the program writes itself.
std::string display_path(const std::filesystem::path& path);

std::string cannot_open(const std::filesystem::path& path);
std::string not_a_zip(const std::filesystem::path& path);
std::string old_or_protected();
std::string not_a_workbook(const std::filesystem::path& path);

// "Het Excel-bestand is beschadigd: onderdeel "xl/styles.xml" <what>."
std::string damaged_part(std::string_view part, std::string_view what);
std::string missing_part(std::string_view part);
std::string part_too_large(std::string_view part, std::uint64_t cap_bytes);
std::string part_inflates_suspiciously(std::string_view part);
std::string part_protected(std::string_view part);

// "Het Excel-bestand is beschadigd: werkblad 2, cel B5: <what>." Cell or row may be
// left out (zero).
std::string damaged_sheet(std::size_t sheet_index, std::uint32_t row, std::uint32_t column,
                          std::string_view what);

}  // namespace xlsx::message
