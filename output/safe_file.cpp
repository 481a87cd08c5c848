#include "output/safe_file.h"

#include <string>
#include <utility>

namespace output {

std::optional<SafeFile> SafeFile::create(const std::filesystem::path& target) {
    // Text mode, so that Windows turns each line feed into CR LF.
    files::NewFile temp = files::create_new(target.parent_path(), "." + files::text(target.filename()) + ".",
                                            ".tmp", files::Mode::text);
    if (!temp.file) return std::nullopt;
    return SafeFile(target, std::move(temp));
}

SafeFile::SafeFile(std::filesystem::path target, files::NewFile temp)
    : target_(std::move(target)), temp_(std::move(temp.path)), file_(std::move(temp.file)) {}

SafeFile::SafeFile(SafeFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      file_(std::move(other.file_)),
      failed_(other.failed_),
      settled_(std::exchange(other.settled_, true)) {}

SafeFile::~SafeFile() {
    file_.reset();
    if (!settled_) files::remove(temp_);
}

void SafeFile::write(std::string_view text) {
    if (!file_ || failed_ || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) failed_ = true;
}

bool SafeFile::commit() {
    if (settled_) return !failed_;
    bool whole = !failed_ && std::fflush(file_.get()) == 0;
    whole = (std::fclose(file_.release()) == 0) && whole;
    // A target marked read-only is not replaced (files::replace), on every system alike.
    if (whole) whole = files::replace(temp_, target_);
    if (!whole) {
        failed_ = true;
        files::remove(temp_);
    }
    settled_ = true;
    return whole;
}

}  // namespace output
