/*
 * Collects text in a temporary file in the target's folder and swaps it in at commit(). A failed
 * write sets failed_, which turns later writes into no-ops and makes commit() discard the file;
 * settled_ marks that the cleanup is done or belongs to another object.
 */
#include "output/safe_file.h"

#include <string>
#include <utility>

namespace output {

std::optional<SafeFile> SafeFile::create(const std::filesystem::path& target, files::Mode mode) {
    files::NewFile temp =
        files::create_new(target.parent_path(), "." + files::text(target.filename()) + ".", ".tmp", mode);
    if (!temp.file) return std::nullopt;
    return SafeFile(target, std::move(temp));
}

SafeFile::SafeFile(std::filesystem::path target, files::NewFile temp)
    : target_(std::move(target)), temp_(std::move(temp)) {}

// The moved-from object becomes settled, so its destructor leaves the temporary file alone.
SafeFile::SafeFile(SafeFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      failed_(other.failed_),
      settled_(std::exchange(other.settled_, true)) {}

SafeFile::~SafeFile() {
    if (!settled_) files::discard(temp_);
}

void SafeFile::write(std::string_view text) {
    if (!temp_.file || failed_ || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), temp_.file.get()) != text.size()) failed_ = true;
}

bool SafeFile::commit() {
    // A repeated call returns the first result and touches no file.
    if (settled_) return !failed_;
    settled_ = true;
    if (failed_) {
        files::discard(temp_);
        return false;
    }
    // A target marked read-only is not replaced (files::commit), on every system alike.
    failed_ = !files::commit(temp_, target_);
    return !failed_;
}

}  // namespace output
