// The file side of appending rows: owned handles for the archive being written and for
// the spool files, unique temporary names, and the wording of a damaged template.
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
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

// fopen that also takes non-ASCII paths on Windows.
FileHandle open_file(const std::filesystem::path& path, const char* mode);

// A name in `folder` that no file has yet: "<prefix><random hex><suffix>".
std::filesystem::path unique_path(const std::filesystem::path& folder, std::string_view prefix,
                                  std::string_view suffix);

// "Het printsjabloon is beschadigd: <what>."
std::string damaged_template(std::string_view what);

}  // namespace xlsx::append
