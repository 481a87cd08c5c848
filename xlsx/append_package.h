// Appending rows: an owned handle for the archive being written, and the wording of a
// damaged template. The files themselves go through files/.
#pragma once

#include <zip.h>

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

// "Het printsjabloon is beschadigd: <what>."
std::string damaged_template(std::string_view what);

}  // namespace xlsx::append
