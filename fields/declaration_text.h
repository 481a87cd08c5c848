// The texts one part of the declaration would carry, each with its element and where it
// comes from: made by the declaration, held to the elements' lengths by the checks before
// anything is written.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fields/elements.h"
#include "input/value_text.h"
#include "input/general_data.h"

namespace fields {

enum class TextKind {
    text,    // a value text, a date text or a national number text
    number,  // an integer the system works out: kilometres, a count, a sequence number
    cents,   // an amount or a total in cents
};

struct DeclarationText {
    const Element* element = nullptr;
    std::string_view text;
    TextKind kind = TextKind::text;
    // The general-sheet cell it comes from, or nullptr.
    const input::CellValue input::GeneralData::*general_cell = nullptr;
    // The row's columns it comes from (one cell, or the amounts a total adds up); empty
    // for a general-sheet cell, a fixed text and the sequence number.
    std::span<const std::size_t> columns = {};
};

// The texts of one part, in document order. Kept from row to row, so that after the first
// rows collecting them allocates nothing. add() copies the text in, so the caller may reuse
// its own string at once; the view is made only when a text is read, and lives as long as
// the next clear() or add().
class DeclarationTexts {
public:
    void clear() {
        buffer_.clear();
        entries_.clear();
    }
    void add(const DeclarationText& text) {
        entries_.push_back(
            {text.element, buffer_.size(), text.text.size(), text.kind, text.general_cell, text.columns});
        buffer_.append(text.text);
    }
    std::size_t size() const { return entries_.size(); }
    DeclarationText operator[](std::size_t i) const {
        const Entry& entry = entries_[i];
        return {entry.element, std::string_view(buffer_).substr(entry.offset, entry.length), entry.kind,
                entry.general_cell, entry.columns};
    }

private:
    // A DeclarationText with its text as a place in `buffer_`.
    struct Entry {
        const Element* element;
        std::size_t offset;
        std::size_t length;
        TextKind kind;
        const input::CellValue input::GeneralData::*general_cell;
        std::span<const std::size_t> columns;
    };
    std::string buffer_;  // the texts one after another
    std::vector<Entry> entries_;
};

}  // namespace fields
