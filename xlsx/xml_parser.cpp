#include "xlsx/xml_parser.h"

#include <expat.h>

#include <optional>
#include <type_traits>

#include "xlsx/limits.h"

// Handlers take expat's strings as plain UTF-8 chars.
static_assert(std::is_same_v<XML_Char, char>, "expat built with UTF-8 strings");

namespace xlsx {

namespace {

// Namespace URIs and local names are joined with this; it cannot occur in a local name.
constexpr XML_Char namespace_separator = '|';

}  // namespace

std::string_view local_name(const char* name) {
    // One pass over a name of a few bytes, where strrchr and strlen would be two calls.
    const char* local = name;
    const char* end = name;
    for (; *end != '\0'; ++end)
        if (*end == namespace_separator) local = end + 1;
    return std::string_view(local, static_cast<std::size_t>(end - local));
}

const char* find_attribute(const char** attributes, std::string_view local) {
    for (const char** at = attributes; at[0] != nullptr; at += 2)
        if (local_name(at[0]) == local) return at[1];
    return nullptr;
}

struct XmlParser::Callbacks {
    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& parser = *static_cast<XmlParser*>(self);
        if (parser.failed_) return;
        if (++parser.depth_ > limits::xml_depth) {
            parser.fail(Damage::too_deep);
            return;
        }
        parser.handler_.start(local_name(name), attributes);
    }

    static void XMLCALL end(void* self, const XML_Char* name) {
        auto& parser = *static_cast<XmlParser*>(self);
        if (parser.failed_) return;
        --parser.depth_;
        parser.handler_.end(local_name(name));
    }

    static void XMLCALL text(void* self, const XML_Char* text, int length) {
        auto& parser = *static_cast<XmlParser*>(self);
        if (parser.failed_) return;
        parser.handler_.text(std::string_view(text, static_cast<std::size_t>(length)));
    }

    static void XMLCALL namespace_start(void* self, const XML_Char* prefix, const XML_Char* uri) {
        auto& parser = *static_cast<XmlParser*>(self);
        parser.namespaces_.push_back({prefix ? prefix : "", uri ? uri : ""});
    }

    static void XMLCALL namespace_end(void* self, const XML_Char* prefix) {
        auto& parser = *static_cast<XmlParser*>(self);
        const std::string_view ended = prefix ? prefix : "";
        for (auto it = parser.namespaces_.end(); it != parser.namespaces_.begin();) {
            --it;
            if (it->prefix == ended) {
                parser.namespaces_.erase(it);
                return;
            }
        }
    }

    static void XMLCALL declaration(void* self, const XML_Char*, const XML_Char* encoding, int) {
        auto& parser = *static_cast<XmlParser*>(self);
        if (encoding) parser.declared_encoding_ = encoding;
    }

    static void XMLCALL doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlParser*>(self)->fail(Damage::doctype);
    }

    static void XMLCALL entity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                               const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<XmlParser*>(self)->fail(Damage::entity);
    }
};

XmlParser::XmlParser(XmlHandler& handler, std::string part, const char* encoding)
    : parser_(XML_ParserCreateNS(encoding, namespace_separator)), handler_(handler), part_(std::move(part)) {
    if (!parser_) {
        failed_ = true;
        error_ = damaged_part(part_, Damage::out_of_memory);
        return;
    }
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, Callbacks::start, Callbacks::end);
    XML_SetCharacterDataHandler(parser_, Callbacks::text);
    XML_SetNamespaceDeclHandler(parser_, Callbacks::namespace_start, Callbacks::namespace_end);
    XML_SetXmlDeclHandler(parser_, Callbacks::declaration);
    // A workbook part has no business declaring a DTD or entities; refusing the DOCTYPE
    // at its first token keeps entity expansion (billion laughs) from ever starting.
    XML_SetStartDoctypeDeclHandler(parser_, Callbacks::doctype);
    XML_SetEntityDeclHandler(parser_, Callbacks::entity);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlParser::~XmlParser() {
    if (parser_) XML_ParserFree(parser_);
}

void XmlParser::fail(Error error) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(error);
    XML_StopParser(parser_, XML_FALSE);
}

void XmlParser::suspend() { XML_StopParser(parser_, XML_TRUE); }

std::uint64_t XmlParser::event_offset() const {
    return static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_));
}

std::size_t XmlParser::event_size() const { return static_cast<std::size_t>(XML_GetCurrentByteCount(parser_)); }

char* XmlParser::buffer(std::size_t size) {
    if (failed_) return nullptr;
    void* buffer = XML_GetBuffer(parser_, static_cast<int>(size));
    if (!buffer) fail(Damage::out_of_memory);
    return static_cast<char*>(buffer);
}

XmlParser::Status XmlParser::parse(std::size_t size, bool last) {
    if (failed_) return Status::failed;
    return status_of(XML_ParseBuffer(parser_, static_cast<int>(size), last ? XML_TRUE : XML_FALSE));
}

XmlParser::Status XmlParser::parse_bytes(const char* bytes, std::size_t size, bool last) {
    if (failed_) return Status::failed;
    return status_of(XML_Parse(parser_, bytes, static_cast<int>(size), last ? XML_TRUE : XML_FALSE));
}

XmlParser::Status XmlParser::resume() {
    if (failed_) return Status::failed;
    return status_of(XML_ResumeParser(parser_));
}

XmlParser::Status XmlParser::status_of(int expat_status) {
    if (expat_status == XML_STATUS_SUSPENDED) return Status::suspended;
    if (expat_status == XML_STATUS_OK && !failed_) return Status::ok;
    if (!failed_) {
        failed_ = true;
        error_ = damaged_part(part_, Damage::not_xml);
        error_.row = static_cast<std::uint32_t>(XML_GetCurrentLineNumber(parser_));
        error_.column = static_cast<std::uint32_t>(XML_GetCurrentColumnNumber(parser_) + 1);
    }
    return Status::failed;
}

bool parse_entry(const Package& package, const std::string& name, PartLimits limits,
                 XmlParser& parser, Error& error) {
    std::optional<EntryReader> reader = EntryReader::open(package, name, limits, error);
    if (!reader) return false;
    for (;;) {
        char* chunk = parser.buffer(limits::read_chunk_bytes);
        if (!chunk) break;
        const std::optional<std::size_t> count = reader->read(chunk, limits::read_chunk_bytes, error);
        if (!count) return false;
        const bool last = *count == 0;
        if (parser.parse(*count, last) != XmlParser::Status::ok) break;
        if (last) return reader->finish(error);
    }
    error = parser.error();
    return false;
}

}  // namespace xlsx
