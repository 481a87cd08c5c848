// The part feeder: hands a worksheet part's bytes to the reader whose turn it is, and the
// events to the rows. The sheet scanner is a path taken only for speed, and this hand-over
// between it and expat is the whole of what that path costs in code.
//
// Expat reads the part up to the start tag of <sheetData> and from its end tag on; the
// rows in between, nearly all of the part, go through the sheet scanner, which gives the
// same events several times faster. When the scanner meets anything it leaves to expat,
// the part is read again from its start by expat alone, passing over the rows already
// handed out, so every part reads exactly as expat reads it. Without the scanner
// (`use_scanner` false) expat reads the whole part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "xlsx/error.h"
#include "xlsx/package.h"
#include "xlsx/sheet_rows.h"
#include "xlsx/sheet_scanner.h"
#include "xlsx/xml_parser.h"

namespace xlsx {

// Owns the part's reader, the window of bytes read, expat and the scanner. It sees the rows
// through their face, SheetRows; the rows' calls back (FeedControl) reach it through the
// stream, which owns both.
class PartFeeder {
public:
    PartFeeder(const WorkbookData& book, std::size_t sheet_index, EntryReader entry, SheetRows& rows,
               bool use_scanner);

    Error error;
    bool finished = false;

    // Reads on until the rows have a row ready, or the part ends or fails.
    void step();

    // From the rows, inside an event: a row is ready; the sheet stops with `failure`; this
    // event is the start tag of <sheetData> (FeedControl, xlsx/sheet_rows.h).
    void hold();
    void fail(Error failure);
    void note_sheet_data();

private:
    // Who reads the part's bytes now.
    enum class Phase {
        head,   // expat, up to the start tag of <sheetData>
        body,   // the scanner, up to the end tag of <sheetData>
        expat,  // expat: the rest of the part, or all of it when the scanner gave up
    };

    // Where the reading of the part's bytes stands in one pass. Reading the part again
    // starts with a fresh one, assigned like the rows' cursor.
    struct FeedCursor {
        bool input_done = false;  // the part's last byte was read
        bool last_given = false;  // expat was told that no more input follows
        bool suspended = false;
        // The unread bytes are window[window_begin, window_end) (see `window`).
        std::size_t window_begin = 0;
        std::size_t window_end = 0;
        std::uint64_t window_offset = 0;  // offset in the part of window[0]
    };

    std::string_view pending() const { return {window.data() + at.window_begin, at.window_end - at.window_begin}; }

    void stop_with(const Error& failure);
    bool read_more();
    void after_expat(XmlParser::Status status);
    XmlParser::Status feed(std::size_t count, bool last);
    void step_expat();
    void step_head();
    void head_through_tag(std::string_view bytes, std::size_t found, std::size_t tag_end);
    bool hand_over(std::string_view bytes, std::size_t found, std::size_t tag_end);
    void head_before_tag(std::string_view bytes, std::size_t found);
    void step_body();
    void read_again_with_expat();

    const WorkbookData& book;
    const std::size_t sheet_index;
    const bool use_scanner;
    SheetRows& rows;
    std::optional<EntryReader> reader;
    std::unique_ptr<XmlParser> parser;
    std::optional<SheetScanner> scanner;
    Phase phase = Phase::head;
    FeedCursor at;

    // Bytes read from the part that no reader has taken yet: window[begin, end). In the
    // head and the body, the part comes through this window rather than expat's buffer.
    std::vector<char> window;
    bool sheet_data_started = false;     // the head saw the start tag of <sheetData>
    std::uint64_t sheet_data_begin = 0;  // and where in the part that tag begins and ends
    std::uint64_t sheet_data_end = 0;
};

}  // namespace xlsx
