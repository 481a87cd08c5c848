// A streaming XML parser for package parts, set up for hostile input: no DTD, no entity
// of any kind, a cap on nesting depth. Handlers see local element and attribute names, so
// prefixed (<x:row>) and unprefixed parts, transitional and strict, read alike. Expat
// itself recognises a BOM and UTF-16 parts; handlers always get UTF-8.
#pragma once

#include <expat.h>

#include <string>
#include <string_view>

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
    Status resume();

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    const std::string& part() const { return part_; }

private:
    Status status_of(XML_Status status);
    static void on_start(void* self, const XML_Char* name, const XML_Char** attributes);
    static void on_end(void* self, const XML_Char* name);
    static void on_text(void* self, const XML_Char* text, int length);
    static void on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int);
    static void on_entity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                          const XML_Char*, const XML_Char*, const XML_Char*);

    XML_Parser parser_;
    XmlHandler& handler_;
    std::string part_;
    std::string error_;
    int depth_ = 0;
    bool failed_ = false;
};

// Feeds the whole entry `name` through `parser` in chunks. False with `error` set when
// the entry cannot be read, breaks a cap, or is not well-formed.
bool parse_entry(const Package& package, const std::string& name, PartLimits limits,
                 XmlParser& parser, std::string& error);

}  // namespace xlsx
