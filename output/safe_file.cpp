#include "output/safe_file.h"

#include <string>

namespace output {

SafeFile::SafeFile(std::filesystem::path target) : target_(std::move(target)) {
    // Text mode, so that Windows turns each line feed into CR LF.
    files::NewFile temp = files::create_new(target_.parent_path(), "." + files::text(target_.filename()) + ".",
                                            ".tmp", files::Mode::text);
    temp_ = std::move(temp.path);
    file_ = std::move(temp.file);
}

SafeFile::~SafeFile() {
    file_.reset();
    if (!committed_ && !temp_.empty()) files::remove(temp_);
}

void SafeFile::write(std::string_view text) {
    if (!ok() || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) failed_ = true;
}

bool SafeFile::commit() {
    if (committed_) return true;
    if (!file_) return false;
    bool whole = !failed_ && std::fflush(file_.get()) == 0;
    whole = (std::fclose(file_.release()) == 0) && whole;
    // A target marked read-only is not replaced (files::replace), on every system alike.
    if (whole) whole = files::replace(temp_, target_);
    if (!whole) {
        failed_ = true;
        files::remove(temp_);
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace output
