// A streaming XML parser for package parts, set up for hostile input: no DTD, no entity
// of any kind, a cap on nesting depth. Handlers see local element and attribute names, so
// prefixed (<x:row>) and unprefixed parts, transitional and strict, read alike. Expat
// itself recognises a BOM and UTF-16 parts; handlers always get UTF-8.
#pragma once

#include <expat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/package.h"

namespace xlsx {

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // `attributes` is expat's list: name, value, name, value, ..., nullptr.
    virtual void start(std::string_view name, const XML_Char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view) {}
};

// The local part of an expat name ("uri|row" gives "row").
std::string_view local_name(const XML_Char* name);

// The value of the attribute with this local name, or nullptr.
const XML_Char* find_attribute(const XML_Char** attributes, std::string_view local);

// A namespace prefix in scope and its URI ("" for the default namespace).
struct Namespace {
    std::string prefix;
    std::string uri;
};

class XmlParser {
public:
    enum class Status { ok, suspended, failed };

    // `part` names the entry in error texts.
    XmlParser(XmlHandler& handler, std::string part);
    ~XmlParser();
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    // Called from a handler: stop for good with this error text.
    void fail(std::string message);
    // Called from a handler: pause after the current event; resume() goes on.
    void suspend();

    // Expat's own buffer for the next chunk, to be filled and handed to parse().
    char* buffer(std::size_t size);
    Status parse(std::size_t size, bool last);
    // Parses bytes that stay ours (expat copies them), for callers that must decide
    // where one piece ends.
    Status parse_bytes(const char* bytes, std::size_t size, bool last);
    Status resume();

    // The worksheet reader hands the content of <sheetData> to a faster scanner, and must
    // know where the element began and what the part's prefixes mean there.
    void track_positions() { track_positions_ = true; }
    // Stream offsets of the last start tag seen: where it begins and where it ends.
    std::uint64_t last_start_begin() const { return last_start_begin_; }
    std::uint64_t last_start_end() const { return last_start_end_; }
    // The prefixes in scope, outermost first; the encoding the XML declaration names.
    const std::vector<Namespace>& namespaces() const { return namespaces_; }
    const std::string& declared_encoding() const { return declared_encoding_; }
    int depth() const { return depth_; }

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    const std::string& part() const { return part_; }

private:
    Status status_of(XML_Status status);
    static void on_start(void* self, const XML_Char* name, const XML_Char** attributes);
    static void on_end(void* self, const XML_Char* name);
    static void on_text(void* self, const XML_Char* text, int length);
    static void on_namespace_start(void* self, const XML_Char* prefix, const XML_Char* uri);
    static void on_namespace_end(void* self, const XML_Char* prefix);
    static void on_declaration(void* self, const XML_Char* version, const XML_Char* encoding, int standalone);
    static void on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int);
    static void on_entity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                          const XML_Char*, const XML_Char*, const XML_Char*);

    XML_Parser parser_;
    XmlHandler& handler_;
    std::string part_;
    std::string error_;
    int depth_ = 0;
    bool failed_ = false;
    bool track_positions_ = false;
    std::uint64_t last_start_begin_ = 0;
    std::uint64_t last_start_end_ = 0;
    std::vector<Namespace> namespaces_;
    std::string declared_encoding_;
};

// Feeds the whole entry `name` through `parser` in chunks. False with `error` set when
// the entry cannot be read, breaks a cap, or is not well-formed.
bool parse_entry(const Package& package, const std::string& name, PartLimits limits,
                 XmlParser& parser, std::string& error);

}  // namespace xlsx
