// The hot path of reading a worksheet: a tokenizer for the content of <sheetData> that
// hands the handler exactly the events expat would, at a fraction of expat's cost.
//
// It takes only the plain XML that spreadsheet writers put there: elements, attributes,
// text, the five predefined entities and character references, in UTF-8, with prefixes
// that the part declared before <sheetData>. Anything else (a comment, CDATA, a
// processing instruction, a namespace declaration, an attribute value that expat would
// normalise, and every well-formedness error) ends the scan as `unsupported`, and the
// caller reads the part again with expat from its start, so that expat alone decides
// what such a part gives and how it fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/xml_parser.h"

namespace xlsx {

class SheetScanner {
public:
    enum class Step {
        paused,          // the handler raised `pause` (a row is complete, or it failed)
        more_input,      // every complete token is used: call again with more bytes
        sheet_data_end,  // stopped in front of </sheetData>: the rest goes to expat
        unsupported,     // read the part again with expat
    };

    // `sheet_data_name` is the element's name as written ("sheetData", "x:sheetData");
    // `namespaces` the prefixes in scope there; `depth_left` how much deeper elements may
    // nest before expat's depth cap would stop the part.
    SheetScanner(XmlHandler& handler, const bool& pause, std::string sheet_data_name,
                 const std::vector<Namespace>& namespaces, int depth_left);

    // Scans `size` bytes from `bytes` on; `last` says no bytes follow them. `used` is how
    // many were consumed: the caller keeps the rest and hands it in again with what
    // follows. Consumed bytes may be changed: attribute names and values are ended with a
    // NUL where they stand, which is how the handler wants them.
    Step scan(char* bytes, std::size_t size, bool last, std::size_t& used);

private:
    struct Attribute {
        std::string_view prefix;
        std::string_view local;
        std::string_view value;
    };
    enum class Token { done, incomplete, unsupported };

    // A start tag in three steps: its attributes read, checked as expat would, then handed on.
    Token start_tag(char* writable, std::string_view bytes, std::size_t& at);
    Token read_attributes(std::string_view bytes, std::size_t& p, bool& empty);
    bool check_attributes(std::string_view element_prefix) const;
    void deliver_start(char* writable, std::string_view bytes, std::string_view name, std::string_view local,
                       bool empty);
    Token end_tag(std::string_view bytes, std::size_t& at, bool& sheet_data_end);
    Token text(std::string_view bytes, std::size_t& at, bool last);
    Token reference(std::string_view bytes, std::size_t& at);
    bool bound(std::string_view prefix, std::string_view& uri) const;
    void deliver(std::string_view text);

    XmlHandler& handler_;
    const bool& pause_;
    std::string sheet_data_name_;
    std::vector<Namespace> namespaces_;
    int depth_left_;
    std::vector<std::string> open_;  // names of the open elements as written, innermost last
    std::size_t depth_ = 0;
    std::vector<Attribute> attributes_;
    std::vector<const char*> attribute_list_;  // expat's layout: name, value, ..., nullptr
};

}  // namespace xlsx
