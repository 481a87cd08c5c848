// A streaming XML parser for package parts, set up for hostile input: no DTD, no entity
// of any kind, a cap on nesting depth. Handlers see local element and attribute names, so
// prefixed (<x:row>) and unprefixed parts, transitional and strict, read alike. Expat
// itself recognises a BOM and UTF-16 parts; handlers always get UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/error.h"
#include "xlsx/package.h"

struct XML_ParserStruct;

namespace xlsx {

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // `attributes` is expat's list: name, value, name, value, ..., nullptr.
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view) {}
};

// The local part of an expat name ("uri|row" gives "row").
std::string_view local_name(const char* name);

// The value of the attribute with this local name, or nullptr.
const char* find_attribute(const char** attributes, std::string_view local);

// A namespace prefix in scope and its URI ("" for the default namespace).
struct Namespace {
    std::string prefix;
    std::string uri;
};

class XmlParser {
public:
    enum class Status { ok, suspended, failed };

    // `part` names the entry in errors. A part the caller has brought to UTF-8 itself is
    // read with `encoding` "UTF-8", whatever its declaration says.
    XmlParser(XmlHandler& handler, std::string part, const char* encoding = nullptr);
    ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // Called from a handler: stop for good with this error, or with this damage of the part.
    void fail(Error error);
    void fail(Damage damage) { fail(damaged_part(part_, damage)); }
    // Called from a handler: pause after the current event; resume() goes on.
    void suspend();

    // Expat's own buffer for the next chunk, to be filled and handed to parse().
    [[nodiscard]] char* buffer(std::size_t size);
    [[nodiscard]] Status parse(std::size_t size, bool last);
    // Parses bytes that stay ours (expat copies them), for callers that must decide
    // where one piece ends.
    [[nodiscard]] Status parse_bytes(const char* bytes, std::size_t size, bool last);
    [[nodiscard]] Status resume();

    // Called from a handler: the stream offset of the event's bytes and their count (none
    // for the end of an empty-element tag).
    std::uint64_t event_offset() const;
    std::size_t event_size() const;
    // The prefixes in scope, outermost first; the encoding the XML declaration names.
    const std::vector<Namespace>& namespaces() const { return namespaces_; }
    const std::string& declared_encoding() const { return declared_encoding_; }
    int depth() const { return depth_; }

    bool failed() const { return failed_; }
    const Error& error() const { return error_; }

private:
    struct Callbacks;  // expat's handlers, which see what the parser keeps
    Status status_of(int expat_status);

    XML_ParserStruct* parser_;
    XmlHandler& handler_;
    std::string part_;
    Error error_;
    int depth_ = 0;
    bool failed_ = false;
    std::vector<Namespace> namespaces_;
    std::string declared_encoding_;
};

// Feeds the whole entry `name` through `parser` in chunks. False with `error` set when
// the entry cannot be read, breaks a cap, or is not well-formed.
[[nodiscard]] bool parse_entry(const Package& package, const std::string& name, PartLimits limits,
                               XmlParser& parser, Error& error);

}  // namespace xlsx
