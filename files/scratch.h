// A scratch file for the run's own use, never renamed into place: it has no name another
// program can open, and the system takes it away when the run ends, however it ends (a
// kill or a power cut included). On Linux it is made without a name (O_TMPFILE), or removed
// right after it is opened where the file system cannot do that; on Windows it is opened to
// be deleted on close and shared with no one, so its name is only seen while the run lives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "files/files.h"

namespace files {

class Scratch {
public:
    // A new, empty scratch file in `folder`, or nullopt when the folder takes none. `prefix`
    // and `suffix` give its name (file_name()).
    [[nodiscard]] static std::optional<Scratch> create(const std::filesystem::path& folder, std::string_view prefix,
                                                       std::string_view suffix);

    // Written in order (binary); flush it before reading back.
    std::FILE* file() const { return file_.get(); }

    // Reads up to `size` bytes from `offset`: the count read (fewer only at the end), or
    // nullopt when the read fails. Several threads may read at once, each at its own
    // offset, once the writing is done.
    [[nodiscard]] std::optional<std::size_t> read_at(std::uint64_t offset, char* out, std::size_t size) const;

    // What messages call the file: its name on Windows, the folder it lives in elsewhere.
    const std::filesystem::path& name() const { return name_; }

    // Its name in the folder, "<prefix><16 hex digits><suffix>": the one it has on Windows,
    // where a power cut can leave the file behind for the next run's sweep to take, and
    // elsewhere the one it would have had (or had for an instant).
    const std::filesystem::path& file_name() const { return file_name_; }

private:
    Scratch(std::filesystem::path name, std::filesystem::path file_name, File file)
        : name_(std::move(name)), file_name_(std::move(file_name)), file_(std::move(file)) {}

    std::filesystem::path name_;
    std::filesystem::path file_name_;
    File file_;
};

}  // namespace files
