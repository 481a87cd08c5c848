#include "xlsx/xml_parser.h"

#include <cstring>
#include <optional>

#include "xlsx/limits.h"
#include "xlsx/messages.h"

namespace xlsx {

namespace {

// Namespace URIs and local names are joined with this; it cannot occur in a local name.
constexpr XML_Char namespace_separator = '|';

}  // namespace

std::string_view local_name(const XML_Char* name) {
    const char* bar = std::strrchr(name, namespace_separator);
    return bar ? std::string_view(bar + 1) : std::string_view(name);
}

const XML_Char* find_attribute(const XML_Char** attributes, std::string_view local) {
    for (const XML_Char** at = attributes; at[0] != nullptr; at += 2)
        if (local_name(at[0]) == local) return at[1];
    return nullptr;
}

XmlParser::XmlParser(XmlHandler& handler, std::string part)
    : parser_(XML_ParserCreateNS(nullptr, namespace_separator)), handler_(handler), part_(std::move(part)) {
    if (!parser_) {
        failed_ = true;
        error_ = message::damaged_part(part_, "kan niet gelezen worden (geen geheugen)");
        return;
    }
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, on_start, on_end);
    XML_SetCharacterDataHandler(parser_, on_text);
    XML_SetNamespaceDeclHandler(parser_, on_namespace_start, on_namespace_end);
    XML_SetXmlDeclHandler(parser_, on_declaration);
    // A workbook part has no business declaring a DTD or entities; refusing the DOCTYPE
    // at its first token keeps entity expansion (billion laughs) from ever starting.
    XML_SetStartDoctypeDeclHandler(parser_, on_doctype);
    XML_SetEntityDeclHandler(parser_, on_entity);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlParser::~XmlParser() {
    if (parser_) XML_ParserFree(parser_);
}

void XmlParser::fail(std::string message) {
    if (failed_) return;
    failed_ = true;
    error_ = std::move(message);
    XML_StopParser(parser_, XML_FALSE);
}

void XmlParser::suspend() { XML_StopParser(parser_, XML_TRUE); }

char* XmlParser::buffer(std::size_t size) {
    if (failed_) return nullptr;
    void* buffer = XML_GetBuffer(parser_, static_cast<int>(size));
    if (!buffer) fail(message::damaged_part(part_, "kan niet gelezen worden (geen geheugen)"));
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

XmlParser::Status XmlParser::status_of(XML_Status status) {
    if (status == XML_STATUS_SUSPENDED) return Status::suspended;
    if (status == XML_STATUS_OK && !failed_) return Status::ok;
    if (!failed_) {
        failed_ = true;
        error_ = message::damaged_part(part_, "is geen geldige XML (regel " +
                                                  std::to_string(XML_GetCurrentLineNumber(parser_)) + ", kolom " +
                                                  std::to_string(XML_GetCurrentColumnNumber(parser_) + 1) + ")");
    }
    return Status::failed;
}

void XmlParser::on_start(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto& parser = *static_cast<XmlParser*>(self);
    if (parser.failed_) return;
    if (++parser.depth_ > limits::xml_depth) {
        parser.fail(message::damaged_part(parser.part_, "is te diep genest"));
        return;
    }
    if (parser.track_positions_) {
        parser.last_start_begin_ = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser.parser_));
        parser.last_start_end_ =
            parser.last_start_begin_ + static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser.parser_));
    }
    parser.handler_.start(local_name(name), attributes);
}

void XmlParser::on_end(void* self, const XML_Char* name) {
    auto& parser = *static_cast<XmlParser*>(self);
    if (parser.failed_) return;
    --parser.depth_;
    parser.handler_.end(local_name(name));
}

void XmlParser::on_text(void* self, const XML_Char* text, int length) {
    auto& parser = *static_cast<XmlParser*>(self);
    if (parser.failed_) return;
    parser.handler_.text(std::string_view(text, static_cast<std::size_t>(length)));
}

void XmlParser::on_namespace_start(void* self, const XML_Char* prefix, const XML_Char* uri) {
    auto& parser = *static_cast<XmlParser*>(self);
    parser.namespaces_.push_back({prefix ? prefix : "", uri ? uri : ""});
}

void XmlParser::on_namespace_end(void* self, const XML_Char* prefix) {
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

void XmlParser::on_declaration(void* self, const XML_Char*, const XML_Char* encoding, int) {
    auto& parser = *static_cast<XmlParser*>(self);
    if (encoding) parser.declared_encoding_ = encoding;
}

void XmlParser::on_doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& parser = *static_cast<XmlParser*>(self);
    parser.fail(message::damaged_part(parser.part_, "bevat een DOCTYPE, wat in een Excel-bestand niet hoort"));
}

void XmlParser::on_entity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                          const XML_Char*, const XML_Char*, const XML_Char*) {
    auto& parser = *static_cast<XmlParser*>(self);
    parser.fail(message::damaged_part(parser.part_, "bevat een entiteitsdeclaratie, wat in een Excel-bestand niet hoort"));
}

bool parse_entry(const Package& package, const std::string& name, PartLimits limits,
                 XmlParser& parser, std::string& error) {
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
