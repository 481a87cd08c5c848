// Writing a file so that it is either complete or not there at all: the text goes into a
// temporary file beside the target, held while it is written, which replaces the target
// only once it is whole and on the disk (files::commit).
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "files/files.h"

namespace output {

class SafeFile {
public:
    // A fresh temporary file in the folder of `target`, or nullopt when none can be made
    // there (a missing or read-only folder). In text mode a line feed becomes the
    // platform's line end (CR LF on Windows); in binary mode the bytes stay as written.
    [[nodiscard]] static std::optional<SafeFile> create(const std::filesystem::path& target,
                                                        files::Mode mode = files::Mode::text);

    SafeFile(SafeFile&& other) noexcept;
    SafeFile& operator=(SafeFile&&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~SafeFile();

    // Appends text, in the file's mode. A write that fails (a full disk) is remembered, and
    // commit() then fails.
    void write(std::string_view text);

    // Pushes what was written so far to the temporary file (so it can be read back).
    void flush() {
        if (temp_.file) std::fflush(temp_.file.get());
    }

    // Flushes to the disk, renames the temporary file over the target and closes it. False on any
    // failure (a target marked read-only included), in which case the target is
    // untouched and the temporary file is gone.
    [[nodiscard]] bool commit();

    const std::filesystem::path& temp_path() const { return temp_.path; }

private:
    SafeFile(std::filesystem::path target, files::NewFile temp);

    std::filesystem::path target_;
    files::NewFile temp_;
    bool failed_ = false;
    bool settled_ = false;  // committed, or given up and removed: nothing left to clean up
};

}  // namespace output
