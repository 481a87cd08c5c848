// Finding the workbook part through the package relationships, and its worksheets through
// the workbook's own.
#include "xlsx/workbook_layout.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "xlsx/limits.h"
#include "xlsx/xml_parser.h"

namespace xlsx {

namespace {

// Where older or careless writers put the workbook when the package does not say.
const std::string default_workbook_part = "xl/workbook.xml";

// The <workbook> root, the date system and the relationship id of each <sheet>.
class WorkbookHandler : public XmlHandler {
public:
    void attach(XmlParser& parser) { parser_ = &parser; }

    void start(std::string_view name, const char** attributes) override {
        if (!seen_root_) {
            seen_root_ = true;
            is_workbook = name == "workbook";
        }
        if (name == "workbookPr") {
            const char* flag = find_attribute(attributes, "date1904");
            date1904 = flag && (std::string_view(flag) == "1" || std::string_view(flag) == "true");
        } else if (name == "sheet") {
            if (sheet_ids.size() >= limits::sheet_count) {
                parser_->fail(Damage::too_many_sheets);
                return;
            }
            const char* id = find_attribute(attributes, "id");
            sheet_ids.emplace_back(id ? id : "");
        }
    }
    void end(std::string_view) override {}

    bool is_workbook = false;
    bool date1904 = false;
    std::vector<std::string> sheet_ids;

private:
    XmlParser* parser_ = nullptr;
    bool seen_root_ = false;
};

// The relationships inside the package by id; of two with the same id the first counts.
std::unordered_map<std::string_view, const Relationship*> by_id(const std::vector<Relationship>& relationships) {
    std::unordered_map<std::string_view, const Relationship*> map;
    for (const Relationship& relationship : relationships)
        if (!relationship.external) map.emplace(relationship.id, &relationship);
    return map;
}

std::optional<std::string> locate_workbook_part(const Package& package, Error& error) {
    std::vector<Relationship> relationships;
    if (!read_relationships(package, "", relationships, error)) return std::nullopt;
    if (const Relationship* office = find_relationship(relationships, "officeDocument"))
        if (auto part = package.find(office->target)) return part;
    return package.find(default_workbook_part);
}

// The sheets of <sheets> that are worksheets, as entry names; chart sheets and macro
// sheets hold no cells and are passed over.
bool collect_sheet_parts(const Package& package, const std::string& workbook_part,
                         const std::vector<std::string>& ids,
                         const std::vector<Relationship>& relationships,
                         std::vector<std::string>& parts, Error& error) {
    const auto relationship_of = by_id(relationships);
    for (const std::string& id : ids) {
        const auto found = relationship_of.find(id);
        if (found == relationship_of.end()) {
            error = damaged_part(workbook_part, Damage::unknown_sheet);
            return false;
        }
        const Relationship* relationship = found->second;
        if (!has_kind(*relationship, "worksheet")) continue;
        const std::optional<std::string> part = package.find(relationship->target);
        if (!part) {
            error = missing_part(relationship->target);
            return false;
        }
        parts.push_back(*part);
    }
    return true;
}

}  // namespace

bool read_workbook_layout(const Package& package, const std::filesystem::path& path, WorkbookLayout& layout,
                          Error& error) {
    const Error not_a_workbook{.kind = ErrorKind::not_a_workbook, .file = path};
    const std::optional<std::string> workbook_part = locate_workbook_part(package, error);
    if (!workbook_part) {
        if (!error) error = not_a_workbook;
        return false;
    }
    WorkbookHandler workbook;
    XmlParser parser(workbook, *workbook_part);
    workbook.attach(parser);
    if (!parse_entry(package, *workbook_part, PartLimits{limits::small_part_bytes, true}, parser, error))
        return false;
    if (!workbook.is_workbook) {
        error = not_a_workbook;
        return false;
    }
    layout.workbook_part = *workbook_part;
    layout.date1904 = workbook.date1904;
    if (!read_relationships(package, *workbook_part, layout.relationships, error)) return false;
    layout.sheet_parts.clear();
    return collect_sheet_parts(package, *workbook_part, workbook.sheet_ids, layout.relationships,
                               layout.sheet_parts, error);
}

}  // namespace xlsx
