// The shared-string table: every string of the workbook's `t="s"` cells, held as one
// text buffer plus an end offset per string, so a million strings cost two allocations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/package.h"

namespace xlsx {

class SharedStrings {
public:
    std::size_t size() const { return ends_.size(); }
    // `index` must be below size().
    std::string_view at(std::size_t index) const {
        const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(begin, ends_[index] - begin);
    }

private:
    friend class SharedStringsHandler;
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

// Reads `part` (sharedStrings.xml): each <si> is its <t>, or its rich-text runs' <t>
// joined; phonetic runs (<rPh>) are left out. Text is kept exactly, blanks and line
// breaks included.
[[nodiscard]] bool read_shared_strings(const Package& package, const std::string& part, SharedStrings& out,
                                       Error& error);

}  // namespace xlsx
