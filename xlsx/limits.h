// Every cap the workbook reader puts on a package, in one place. A workbook is hostile
// until read: these bound the memory and time that any file can make us spend, while
// staying far above what a real 1,048,576-row payroll sheet needs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xlsx::limits {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
constexpr std::uint64_t GiB = 1024 * MiB;

// Worksheet parts are streamed, never held whole. A full-height sheet with 25 columns of
// text and styles inflates to a few GB, so the cap only stops a bomb, not a real sheet.
constexpr std::uint64_t sheet_part_bytes = 4 * GiB;

// The shared-string table is streamed too, but everything in it is kept in memory.
constexpr std::uint64_t shared_strings_part_bytes = 512 * MiB;

// The print template's first worksheet is held whole in memory while lines are added,
// and its two halves once more while the copy is written: a print template is a header
// and perhaps earlier lines, so this cap only stops a damaged or hostile file. Its other
// parts are copied as stored, never inflated.
constexpr std::uint64_t template_sheet_part_bytes = 256 * MiB;

// Small parts: content types, relationships, workbook.xml, styles.xml.
constexpr std::uint64_t small_part_bytes = 64 * MiB;

// Parts other than worksheets may not inflate more than this many times their stored
// size. Real XML compresses 5-50 times; deflate tops out near 1030, which only a bomb
// reaches. Parts below the floor are exempt: tiny parts have meaningless ratios.
constexpr std::uint64_t max_inflate_ratio = 200;
constexpr std::uint64_t ratio_floor_bytes = 1 * MiB;

// Shared strings: how many, and how many bytes of text in all. The byte cap keeps every
// offset within 32 bits.
constexpr std::uint64_t shared_string_count = 32 * 1024 * 1024;
constexpr std::uint64_t shared_string_bytes = 512 * MiB;

// Worksheets a workbook may list, and relationships one part may hold: real workbooks
// have a few dozen. The caps bound memory; sheets find their relationship by id through
// a hash table, so even a workbook at both caps opens at once.
constexpr std::size_t sheet_count = 65536;
constexpr std::size_t relationships_per_part = 65536;

// Cell formats (the <xf> of cellXfs) and custom number formats in the styles part. Excel
// allows 64,000 cell formats and a few hundred number formats.
constexpr std::size_t cell_formats = 256 * 1024;
constexpr std::size_t number_formats = 65536;

// Elements nested deeper than this are refused; real parts stay below 15.
constexpr int xml_depth = 256;

// Sheet bounds of the file format (A1 to XFD1048576).
constexpr std::uint32_t max_row = 1048576;
constexpr std::uint32_t max_column = 16384;

// A row cannot hold more cells than the sheet has columns; more means a damaged part.
constexpr std::size_t cells_per_row = max_column;

// Bytes handed from the zip stream to the XML parser at a time.
constexpr std::size_t read_chunk_bytes = 64 * KiB;

// The worksheet scanner's window on the part: no tag it reads may be longer; a part with
// a longer one is read by expat instead.
constexpr std::size_t scan_window_bytes = 256 * KiB;

// Text of one cell (<v>, <f>, inline string, shared string): Excel allows 32,767
// characters; the cap leaves room for UTF-8 and for formulas, and stops a sheet that is
// one endless cell.
constexpr std::size_t cell_text_bytes = 1 * MiB;

// Cell text given out for one row, and for one whole sheet. A shared string or shared
// formula used in many cells multiplies its text: a 2 KB file could otherwise fill 16 GiB
// with one row of 16,384 copies of a 1 MiB string, or keep the reader busy for hours with
// a million such rows. The sheet cap lets a sheet give no more text than its part may
// hold itself.
constexpr std::uint64_t row_text_bytes = 64 * MiB;
constexpr std::uint64_t sheet_text_bytes = sheet_part_bytes;

// Shared formulas a sheet keeps for the cells that reuse them: how many, and their text
// in all.
constexpr std::size_t shared_formula_count = 1024 * 1024;
constexpr std::uint64_t shared_formula_bytes = 64 * MiB;

}  // namespace xlsx::limits
