// The part feeder: the head of a worksheet part to expat, its rows to the sheet scanner,
// the rest to expat again, and the whole part to expat alone when the scanner gives up.
#include "xlsx/part_feeder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "xlsx/limits.h"
#include "xlsx/text.h"
#include "xlsx/workbook_data.h"

namespace xlsx {

namespace {

bool is_utf8_name(std::string_view encoding) {
    constexpr std::string_view utf8 = "utf-8";
    return std::equal(encoding.begin(), encoding.end(), utf8.begin(), utf8.end(),
                      [](char a, char b) { return ascii_lower(a) == b; });
}

constexpr std::string_view sheet_data_tag = "sheetData";

bool plain_name(std::string_view name) {
    return name.find_first_of(" \t\r\n<>/\"'=") == std::string_view::npos;
}

bool ends_name(char after) {
    return after == '>' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

}  // namespace

PartFeeder::PartFeeder(const WorkbookData& data, std::size_t index, EntryReader entry, SheetRows& sheet_rows,
                       bool scan)
    : book(data),
      sheet_index(index),
      use_scanner(scan),
      rows(sheet_rows),
      reader(std::move(entry)),
      parser(std::make_unique<XmlParser>(rows, data.sheet_parts[index])),
      window(limits::scan_window_bytes) {}

void PartFeeder::step() {
    switch (phase) {
        case Phase::head: step_head(); break;
        case Phase::body: step_body(); break;
        case Phase::expat: step_expat(); break;
    }
}

void PartFeeder::fail(Error failure) { parser->fail(std::move(failure)); }

// The scanner stops by itself at the rows' pause; expat must be told.
void PartFeeder::hold() {
    if (phase != Phase::body) parser->suspend();
}

// In the head: where the start tag of <sheetData> begins and ends, so that the scanner
// can take over right behind it.
void PartFeeder::note_sheet_data() {
    if (phase != Phase::head) return;
    sheet_data_started = true;
    sheet_data_begin = parser->event_offset();
    sheet_data_end = sheet_data_begin + parser->event_size();
}

void PartFeeder::stop_with(const Error& failure) {
    if (!error) error = failure;
    finished = true;
}

// Moves the pending bytes to the front and reads more behind them; false on a read
// error. A full window stays as it is.
bool PartFeeder::read_more() {
    if (at.window_begin > 0) {
        std::memmove(window.data(), window.data() + at.window_begin, at.window_end - at.window_begin);
        at.window_offset += at.window_begin;
        at.window_end -= at.window_begin;
        at.window_begin = 0;
    }
    if (at.window_end == window.size() || at.input_done) return true;
    const std::optional<std::size_t> count =
        reader->read(window.data() + at.window_end, window.size() - at.window_end, error);
    if (!count) {
        finished = true;
        return false;
    }
    at.input_done = *count == 0;
    at.window_end += *count;
    return true;
}

void PartFeeder::after_expat(XmlParser::Status status) {
    at.suspended = status == XmlParser::Status::suspended;
    if (status == XmlParser::Status::failed) return stop_with(parser->error());
    if (rows.row_ready()) return;
    if (status == XmlParser::Status::ok && at.last_given) {
        Error at_end;  // a CRC that does not match shows only now
        if (!reader->finish(at_end)) return stop_with(at_end);
        finished = true;
    }
}

// Gives expat the first `count` pending bytes.
XmlParser::Status PartFeeder::feed(std::size_t count, bool last) {
    const XmlParser::Status status = parser->parse_bytes(window.data() + at.window_begin, count, last);
    at.window_begin += count;
    at.last_given = last;
    return status;
}

// Expat reads on: pending bytes first, then chunks straight into its own buffer.
void PartFeeder::step_expat() {
    if (at.suspended) return after_expat(parser->resume());
    if (at.window_end > at.window_begin || (at.input_done && !at.last_given))
        return after_expat(feed(at.window_end - at.window_begin, at.input_done));
    char* chunk = parser->buffer(limits::read_chunk_bytes);
    std::optional<std::size_t> count;
    if (chunk) count = reader->read(chunk, limits::read_chunk_bytes, error);
    if (!count) return stop_with(parser->error());
    at.input_done = at.last_given = *count == 0;
    after_expat(parser->parse(*count, at.input_done));
}

// Expat reads up to the start tag of <sheetData>, which must end one piece, so that
// the scanner can take over right behind it.
void PartFeeder::step_head() {
    const std::string_view bytes = pending();
    if (at.window_offset + at.window_begin == 0 && (bytes.size() >= 2 || at.input_done) && utf16_start(bytes)) {
        phase = Phase::expat;  // the scanner reads UTF-8 only
        return;
    }
    const std::size_t found = bytes.find(sheet_data_tag);
    const std::size_t tag_end = found == std::string_view::npos ? found : bytes.find('>', found);
    if (tag_end != std::string_view::npos) return head_through_tag(bytes, found, tag_end);
    head_before_tag(bytes, found);
}

// Expat reads through the tag that names sheetData at `found`; after a plain start tag
// of <sheetData> in a UTF-8 part the scanner takes over, else expat reads on alone.
void PartFeeder::head_through_tag(std::string_view bytes, std::size_t found, std::size_t tag_end) {
    const XmlParser::Status status = feed(tag_end + 1, false);
    if (status != XmlParser::Status::ok) {
        phase = Phase::expat;
        return after_expat(status);
    }
    if (!parser->declared_encoding().empty() && !is_utf8_name(parser->declared_encoding()))
        phase = Phase::expat;
    else if (sheet_data_started)
        phase = hand_over(bytes, found, tag_end) ? Phase::body : Phase::expat;
}

// Starts the scanner right behind the start tag of <sheetData>, which must be plain and
// have ended the piece expat was just given: `bytes` as they were before it.
bool PartFeeder::hand_over(std::string_view bytes, std::size_t found, std::size_t tag_end) {
    const std::size_t tag_begin = bytes.rfind('<', found);
    const std::uint64_t cut = at.window_offset + at.window_begin;
    const bool at_cut = sheet_data_end == cut && tag_begin != std::string_view::npos &&
                        sheet_data_begin == cut - (tag_end + 1) + tag_begin;
    if (!at_cut || !rows.in_sheet_data() || bytes[tag_end - 1] == '/') return false;
    if (!use_scanner) return false;
    const std::string_view name = bytes.substr(tag_begin + 1, found + sheet_data_tag.size() - tag_begin - 1);
    if (!plain_name(name) || !ends_name(bytes[found + sheet_data_tag.size()])) return false;
    scanner.emplace(rows, rows.pause(), std::string(name), parser->namespaces(),
                    limits::xml_depth - parser->depth());
    return true;
}

// Nothing to cut at yet: expat takes everything in front of the last "<", since a
// start tag of <sheetData> may begin there, and more bytes are read behind the rest.
void PartFeeder::head_before_tag(std::string_view bytes, std::size_t found) {
    std::size_t keep = bytes.rfind('<', found);
    if (keep == std::string_view::npos || bytes.size() - keep > limits::scan_window_bytes / 4)
        keep = found != std::string_view::npos ? found
                                               : bytes.size() - std::min(bytes.size(), sheet_data_tag.size());
    if (at.input_done || at.window_end - at.window_begin == window.size()) {
        phase = Phase::expat;  // the part ended, or a tag larger than the window
        return;
    }
    if (keep > 0) {
        const XmlParser::Status status = feed(keep, false);
        if (status != XmlParser::Status::ok) {
            phase = Phase::expat;
            return after_expat(status);
        }
    }
    read_more();
}

void PartFeeder::step_body() {
    std::size_t used = 0;
    const SheetScanner::Step step =
        scanner->scan(window.data() + at.window_begin, at.window_end - at.window_begin, at.input_done, used);
    at.window_begin += used;
    if (parser->failed()) return stop_with(parser->error());
    switch (step) {
        case SheetScanner::Step::paused: return;
        case SheetScanner::Step::sheet_data_end:
            scanner.reset();
            phase = Phase::expat;  // expat goes on from </sheetData>
            return;
        case SheetScanner::Step::more_input:
            if (at.window_end - at.window_begin < window.size()) {
                read_more();
                return;
            }
            break;  // one token larger than the window
        case SheetScanner::Step::unsupported: break;
    }
    read_again_with_expat();
}

// Starts the part afresh with expat alone; the rows handed out so far are passed over.
void PartFeeder::read_again_with_expat() {
    std::optional<EntryReader> again = EntryReader::open(
        book.package, book.sheet_parts[sheet_index], PartLimits{limits::sheet_part_bytes, false}, error);
    if (!again) {
        finished = true;
        return;
    }
    reader = std::move(again);
    scanner.reset();
    parser = std::make_unique<XmlParser>(rows, book.sheet_parts[sheet_index]);
    phase = Phase::expat;
    at = FeedCursor{};
    rows.restart();
}

}  // namespace xlsx
