// The row builder: turns the events of a worksheet's <sheetData>, from expat or the sheet
// scanner alike, into rows of typed cells, one row at a time, into the caller's Row. Cell
// buffers (value text, formula text, the row's cells) are reused from row to row.
//
// Two narrow faces join it to the reader of the part (xlsx/part_feeder.h): the rows ask
// the reader the three calls of FeedControl, and the reader sees the rows as SheetRows.
// Neither knows the other's class.
#pragma once

#include <cstddef>
#include <memory>

#include "xlsx/error.h"
#include "xlsx/workbook.h"
#include "xlsx/xml_parser.h"

namespace xlsx {

// What the rows ask of the reader of the part, each time from inside an event.
class FeedControl {
public:
    // A row is ready: the reader stops behind this event.
    virtual void hold() = 0;
    // The sheet stops with `failure`.
    virtual void fail(Error failure) = 0;
    // This event is the start tag of <sheetData>.
    virtual void note_sheet_data() = 0;

protected:
    ~FeedControl() = default;
};

// The rows as the reader of the part and the stream see them: a handler of the part's
// events, and the little the reader must know besides. Each call but the handler's is
// made once a row or less.
class SheetRows : public XmlHandler {
public:
    // Readies the caller's `row` to be filled by the events that follow.
    virtual void begin(Row& row) = 0;
    // A row was filled since begin().
    virtual bool row_ready() const = 0;
    // Raised when a row is ready or the sheet failed: the sheet scanner stops at it.
    virtual const bool& pause() const = 0;
    // Inside <sheetData>, in this pass over the part.
    virtual bool in_sheet_data() const = 0;
    // The part is read again from its start: rows handed out already are passed over.
    virtual void restart() = 0;
};

// The rows of worksheet `sheet_index` of `book`, which ask `feed` to stop the reading.
[[nodiscard]] std::unique_ptr<SheetRows> make_sheet_rows(const WorkbookData& book, std::size_t sheet_index,
                                                         FeedControl& feed);

}  // namespace xlsx
