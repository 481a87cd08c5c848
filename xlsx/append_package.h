// The package side of appending rows: owned zip and file handles, paths handed to libzip
// and the C library, capped reads of an entry, and the lookup of the first worksheet
// through the package relationships (never by file name).
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace xlsx::append {

struct ZipDiscard {
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
// An archive that is only read, or one whose writing was given up: zip_discard frees it
// without writing anything. A finished archive is released and passed to zip_close.
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct FileClose {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileClose>;

// The path as libzip wants it: UTF-8 on Windows, the native narrow form elsewhere.
std::string zip_path(const std::filesystem::path& path);

// The path as the user reads it in a message, in UTF-8.
std::string display_path(const std::filesystem::path& path);

// fopen that also takes non-ASCII paths on Windows.
FileHandle open_file(const std::filesystem::path& path, const char* mode);

// A name in `folder` that no file has yet: "<prefix><random hex><suffix>".
std::filesystem::path unique_path(const std::filesystem::path& folder, std::string_view prefix,
                                  std::string_view suffix);

// Opens a package read-only. On failure returns null with a Dutch `error`.
ZipHandle open_package(const std::filesystem::path& path, std::string& error);

// The index of entry `name`, or else of the one entry that differs from it only in case.
std::optional<zip_uint64_t> locate_entry(zip_t* archive, const std::string& name);

// Inflates entry `index` whole into `out`, refusing more than `cap` bytes.
bool read_entry(zip_t* archive, zip_uint64_t index, std::uint64_t cap, std::string& out,
                std::string& error);

// The entry name of the first worksheet in the workbook's <sheets> order, found through
// _rels/.rels, the workbook part and the workbook's relationships.
std::optional<std::string> first_worksheet_part(zip_t* archive, std::string& error);

// "Het printsjabloon is beschadigd: <what>."
std::string damaged_template(std::string_view what);

}  // namespace xlsx::append
