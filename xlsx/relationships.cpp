#include "xlsx/relationships.h"

#include <algorithm>

#include "xlsx/limits.h"
#include "xlsx/text.h"
#include "xlsx/xml_parser.h"

namespace xlsx {

namespace {

class RelationshipsHandler : public XmlHandler {
public:
    RelationshipsHandler(std::string_view source, std::vector<Relationship>& out)
        : source_(source), out_(out) {}
    void attach(XmlParser& parser) { parser_ = &parser; }

    void start(std::string_view name, const char** attributes) override {
        if (name != "Relationship") return;
        if (out_.size() >= limits::relationships_per_part) {
            parser_->fail(Damage::too_many_relationships);
            return;
        }
        const char* id = find_attribute(attributes, "Id");
        const char* type = find_attribute(attributes, "Type");
        const char* target = find_attribute(attributes, "Target");
        const char* mode = find_attribute(attributes, "TargetMode");
        if (!id || !type || !target) return;
        Relationship relationship;
        relationship.id = id;
        relationship.type = type;
        relationship.external = mode && std::string_view(mode) == "External";
        relationship.target = relationship.external ? std::string(target) : resolve_target(source_, target);
        out_.push_back(std::move(relationship));
    }
    void end(std::string_view) override {}

private:
    std::string_view source_;
    std::vector<Relationship>& out_;
    XmlParser* parser_ = nullptr;
};

// A few writers percent-encode blanks and other characters in their targets.
std::string percent_decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::string relationships_part(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? part : part.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

std::string resolve_target(std::string_view source_part, std::string_view target) {
    std::string path;
    if (!target.empty() && (target.front() == '/' || target.front() == '\\')) {
        path = target.substr(1);
    } else {
        const std::size_t slash = source_part.rfind('/');
        if (slash != std::string_view::npos) path = source_part.substr(0, slash + 1);
        path += target;
    }
    path = percent_decoded(path);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<std::string_view> segments;
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string resolved;
    for (const std::string_view segment : segments) {
        if (!resolved.empty()) resolved += '/';
        resolved += segment;
    }
    return resolved;
}

const Relationship* find_relationship(const std::vector<Relationship>& relationships, std::string_view kind) {
    for (const Relationship& relationship : relationships)
        if (has_kind(relationship, kind) && !relationship.external) return &relationship;
    return nullptr;
}

bool has_kind(const Relationship& relationship, std::string_view kind) {
    const std::string_view type = relationship.type;
    return type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/';
}

bool read_relationships(const Package& package, std::string_view source_part,
                        std::vector<Relationship>& out, Error& error) {
    out.clear();
    const std::optional<std::string> part = package.find(relationships_part(source_part));
    if (!part) return true;
    RelationshipsHandler handler(source_part, out);
    XmlParser parser(handler, *part);
    handler.attach(parser);
    return parse_entry(package, *part, PartLimits{limits::small_part_bytes, true}, parser, error);
}

}  // namespace xlsx
