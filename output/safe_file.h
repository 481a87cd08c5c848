// Writing a file so that it is either complete or not there at all: the text goes into a
// temporary file beside the target, which replaces the target only once it is whole.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "files/files.h"

namespace output {

class SafeFile {
public:
    // Creates a fresh temporary file in the folder of `target`. Check ok() afterwards.
    explicit SafeFile(std::filesystem::path target);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~SafeFile();

    bool ok() const { return file_ && !failed_; }

    // Appends text; line feeds become the platform's line ends (CR LF on Windows).
    void write(std::string_view text);

    // Pushes what was written so far to the temporary file (so it can be read back).
    void flush() {
        if (file_) std::fflush(file_.get());
    }

    // Flushes, closes and renames the temporary file over the target. False on any
    // failure (a target marked read-only included), in which case the target is
    // untouched and the temporary file is gone.
    bool commit();

    const std::filesystem::path& temp_path() const { return temp_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    files::File file_;
    bool failed_ = false;
    bool committed_ = false;
};

}  // namespace output
