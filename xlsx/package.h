// The zip package of a workbook: an owned archive handle, and reads of its entries in
// chunks that stop at a size cap, refuse inflation bombs and report CRC errors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/error.h"

struct zip;
struct zip_file;

namespace xlsx {

// Frees an archive without writing anything to its file (libzip's zip_discard): a package
// read, or one whose writing was given up.
struct ZipDiscard {
    void operator()(zip* archive) const;
};

// How much one entry may inflate to, and whether its inflated/stored ratio is checked
// (not for worksheets, whose repetitive rows compress extremely well).
struct PartLimits {
    std::uint64_t max_bytes = 0;
    bool check_ratio = true;
};

class Package {
public:
    // Opens the zip file at `path`. Recognises an OLE2 file (old .xls, or an xlsx that
    // is password-protected) and says so.
    [[nodiscard]] static std::optional<Package> open(const std::filesystem::path& path, Error& error);

    // The entry's name as the archive stores it: `name` exactly, else the one entry that
    // differs from it only in case (some writers change case in their relationships).
    std::optional<std::string> find(std::string_view name) const;

    zip* handle() const { return archive_.get(); }

private:
    explicit Package(zip* archive) : archive_(archive) {}
    std::unique_ptr<zip, ZipDiscard> archive_;
};

// One entry of a package being inflated by libzip. Must not outlive the Package.
class EntryReader {
public:
    [[nodiscard]] static std::optional<EntryReader> open(const Package& package, const std::string& name,
                                                         PartLimits limits, Error& error);

    // Reads up to `size` bytes into `buffer`: the count read, 0 at the end of the entry,
    // or nothing on an error (then `error` says what).
    [[nodiscard]] std::optional<std::size_t> read(char* buffer, std::size_t size, Error& error);

    // Closes the entry after its last byte was read; false when libzip reports an error
    // only then (a CRC mismatch).
    [[nodiscard]] bool finish(Error& error);

private:
    struct Closer {
        void operator()(zip_file* file) const;
    };
    EntryReader(zip_file* file, std::string name, PartLimits limits, std::uint64_t stored_bytes,
                std::optional<std::uint64_t> stated_bytes)
        : file_(file), name_(std::move(name)), limits_(limits), stored_bytes_(stored_bytes),
          stated_bytes_(stated_bytes) {}

    std::unique_ptr<zip_file, Closer> file_;
    std::string name_;
    PartLimits limits_;
    std::uint64_t stored_bytes_ = 0;
    std::optional<std::uint64_t> stated_bytes_;  // the inflated size the archive states
    std::uint64_t read_bytes_ = 0;
};

// Inflates the whole entry `name` into `out` under the same caps as EntryReader.
[[nodiscard]] bool read_entry(const Package& package, const std::string& name, PartLimits limits,
                              std::string& out, Error& error);

}  // namespace xlsx
