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
// rows collecting them allocates nothing.
struct DeclarationTexts {
    std::string buffer;  // the texts one after another
    struct Entry {
        DeclarationText text;  // its text is read from `buffer`
        std::size_t offset = 0;
    };
    std::vector<Entry> entries;

    void clear() {
        buffer.clear();
        entries.clear();
    }
    void add(DeclarationText text) {
        entries.push_back({text, buffer.size()});
        buffer.append(text.text);
    }
    std::size_t size() const { return entries.size(); }
    DeclarationText operator[](std::size_t i) const {
        DeclarationText found = entries[i].text;
        found.text = std::string_view(buffer).substr(entries[i].offset, found.text.size());
        return found;
    }
};

}  // namespace fields
