// Test workbooks made of raw XML parts, for cases where the exact stored form matters.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fixture {

using Entries = std::vector<std::pair<std::string, std::string>>;  // name, content

// Writes a zip package holding exactly `entries`, deflated.
void write_zip(const std::filesystem::path& path, const Entries& entries);

// The parts of a workbook whose worksheets have the given <sheetData> inner XML (one per
// sheet, sheet1.xml, sheet2.xml, ...). Extra parts (shared strings, styles) can be added
// to the returned list; pass `shared_strings`/`styles` to have them wired in.
Entries workbook_parts(const std::vector<std::string>& sheet_data,
                       const std::string& shared_strings = {},
                       const std::string& styles = {});

// The content of entry `name` of the zip package at `path`; throws when it has none.
std::string read_zip_entry(const std::filesystem::path& path, const std::string& name);

// A fresh, empty folder below the system's temporary folder, removed by the caller.
std::filesystem::path fresh_folder(const std::string& name);

// Reads a whole file (binary).
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& content);

}  // namespace fixture
