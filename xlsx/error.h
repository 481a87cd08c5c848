// A failure of the package layer as a value: what went wrong and where. Callers branch on
// the kind; the sentence a user reads is made from it in one place (xlsx/messages.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace xlsx {

enum class ErrorKind {
    none,
    // The file as a whole (`file`).
    cannot_open,
    not_a_zip,
    old_or_protected,
    not_a_workbook,
    no_such_sheet,  // `sheet`
    // One entry of the package (`part`).
    part_missing,
    part_damaged,    // `damage`
    part_too_large,  // `count`: the cap in bytes
    part_inflates_suspiciously,
    part_protected,
    // A cell or row of a worksheet: `damage`, `sheet`, `row`, `column`.
    sheet_damaged,
    // Appending rows: the template read (`part`) and the workbook written (`file`).
    template_damaged,   // `damage`
    template_encoding,  // `detail`: the encoding it declares
    template_out_of_memory,
    rows_do_not_fit,  // the sheet is full
    packing_out_of_memory,
    temporary_not_created,  // `file`: the folder
    temporary_not_written,
    save_failed,
};

// What is wrong inside a damaged part, sheet or template.
enum class Damage {
    none,
    // Any part.
    out_of_memory,
    not_xml,  // `row` and `column`: the line and column where expat stopped
    too_deep,
    doctype,
    entity,
    crc_mismatch,
    unknown_method,
    unreadable,
    // The workbook, its relationships, shared strings and styles.
    too_many_sheets,
    unknown_sheet,
    too_many_strings,
    too_much_text,
    text_too_long,  // also a cell's text in a sheet
    too_many_relationships,
    too_many_number_formats,
    too_many_cell_formats,
    // A worksheet's rows and cells; `detail` is the value as the part writes it.
    bad_row_number,
    rows_not_ascending,  // `count`: the row before
    too_many_rows,
    bad_cell_reference,
    cell_of_other_row,
    too_many_cells,
    unknown_cell_type,
    bad_style,
    unknown_style,  // `count`: the formats the workbook has
    too_many_shared_formulas,
    too_much_formula_text,
    row_text_too_large,
    sheet_text_too_large,
    bad_number,
    unknown_shared_string,  // `count`: the strings the workbook has
    bad_boolean,
    bad_date,
    // The template's first worksheet, besides the ones above.
    bad_utf16,
    not_a_worksheet,
    sheet_data_twice,
    no_sheet_data,
    no_worksheet,
    sheet_part_missing,
};

// Every member has an initializer, so that an error names only what it knows:
// Error{.kind = ErrorKind::part_missing, .part = name}.
struct Error {
    ErrorKind kind = ErrorKind::none;
    Damage damage = Damage::none;
    std::filesystem::path file{};  // as the caller named it
    std::string part{};            // the entry's name in the package
    std::size_t sheet = 0;         // 0-based
    std::uint32_t row = 0;         // a sheet's row, or a line of a part's XML; 0 when not known
    std::uint32_t column = 0;
    std::string detail{};  // what the file wrote where it went wrong
    std::uint64_t count = 0;

    explicit operator bool() const { return kind != ErrorKind::none; }
    bool operator==(const Error&) const = default;
};

// A damaged part: the shape most failures have.
inline Error damaged_part(std::string part, Damage damage) {
    return Error{.kind = ErrorKind::part_damaged, .damage = damage, .part = std::move(part)};
}

// A part the package names but does not hold.
inline Error missing_part(std::string part) { return Error{.kind = ErrorKind::part_missing, .part = std::move(part)}; }

}  // namespace xlsx
