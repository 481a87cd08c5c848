// Opening a workbook: the package's relationships lead to the workbook part, and the
// workbook's relationships to its worksheets, shared strings and styles.
#include "xlsx/workbook.h"

#include "xlsx/limits.h"
#include "xlsx/messages.h"
#include "xlsx/relationships.h"
#include "xlsx/styles.h"
#include "xlsx/workbook_data.h"
#include "xlsx/xml_parser.h"

namespace xlsx {

namespace {

// Where older or careless writers put the workbook when the package does not say.
const std::string default_workbook_part = "xl/workbook.xml";

// The <workbook> root, the date system and the relationship id of each <sheet>.
class WorkbookHandler : public XmlHandler {
public:
    void start(std::string_view name, const XML_Char** attributes) override {
        if (!seen_root_) {
            seen_root_ = true;
            is_workbook = name == "workbook";
        }
        if (name == "workbookPr") {
            const XML_Char* flag = find_attribute(attributes, "date1904");
            date1904 = flag && (std::string_view(flag) == "1" || std::string_view(flag) == "true");
        } else if (name == "sheet") {
            const XML_Char* id = find_attribute(attributes, "id");
            sheet_ids.emplace_back(id ? id : "");
        }
    }
    void end(std::string_view) override {}

    bool is_workbook = false;
    bool date1904 = false;
    std::vector<std::string> sheet_ids;

private:
    bool seen_root_ = false;
};

const Relationship* find_by_id(const std::vector<Relationship>& relationships, std::string_view id) {
    for (const Relationship& relationship : relationships)
        if (relationship.id == id && !relationship.external) return &relationship;
    return nullptr;
}

const Relationship* find_by_kind(const std::vector<Relationship>& relationships, std::string_view kind) {
    for (const Relationship& relationship : relationships)
        if (has_kind(relationship, kind) && !relationship.external) return &relationship;
    return nullptr;
}

std::optional<std::string> locate_workbook_part(const Package& package, std::string& error) {
    std::vector<Relationship> relationships;
    if (!read_relationships(package, "", relationships, error)) return std::nullopt;
    if (const Relationship* office = find_by_kind(relationships, "officeDocument"))
        if (auto part = package.find(office->target)) return part;
    return package.find(default_workbook_part);
}

// The sheets of <sheets> that are worksheets, as entry names; chart sheets and macro
// sheets hold no cells and are passed over.
bool collect_sheet_parts(const WorkbookData& data, const std::string& workbook_part,
                         const std::vector<std::string>& ids,
                         const std::vector<Relationship>& relationships,
                         std::vector<std::string>& parts, std::string& error) {
    for (const std::string& id : ids) {
        const Relationship* relationship = find_by_id(relationships, id);
        if (!relationship) {
            error = message::damaged_part(workbook_part, "noemt een werkblad dat niet bestaat");
            return false;
        }
        if (!has_kind(*relationship, "worksheet")) continue;
        const std::optional<std::string> part = data.package.find(relationship->target);
        if (!part) {
            error = message::missing_part(relationship->target);
            return false;
        }
        parts.push_back(*part);
    }
    return true;
}

// Finds the part of `kind` through the workbook's relationships; a workbook may lack it.
bool optional_part(const WorkbookData& data, const std::vector<Relationship>& relationships,
                   std::string_view kind, std::optional<std::string>& part, std::string& error) {
    const Relationship* relationship = find_by_kind(relationships, kind);
    if (!relationship) return true;
    part = data.package.find(relationship->target);
    if (!part) {
        error = message::missing_part(relationship->target);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Workbook> Workbook::open(const std::filesystem::path& path, std::string& error) {
    error.clear();
    std::optional<Package> package = Package::open(path, error);
    if (!package) return std::nullopt;
    auto data = std::make_unique<WorkbookData>(std::move(*package));

    const std::optional<std::string> workbook_part = locate_workbook_part(data->package, error);
    if (!workbook_part) {
        if (error.empty()) error = message::not_a_workbook(path);
        return std::nullopt;
    }
    WorkbookHandler workbook;
    XmlParser parser(workbook, *workbook_part);
    if (!parse_entry(data->package, *workbook_part, PartLimits{limits::small_part_bytes, true}, parser, error))
        return std::nullopt;
    if (!workbook.is_workbook) {
        error = message::not_a_workbook(path);
        return std::nullopt;
    }
    data->date1904 = workbook.date1904;

    std::vector<Relationship> relationships;
    if (!read_relationships(data->package, *workbook_part, relationships, error)) return std::nullopt;
    if (!collect_sheet_parts(*data, *workbook_part, workbook.sheet_ids, relationships, data->sheet_parts, error))
        return std::nullopt;

    std::optional<std::string> strings_part, styles_part;
    if (!optional_part(*data, relationships, "sharedStrings", strings_part, error) ||
        !optional_part(*data, relationships, "styles", styles_part, error))
        return std::nullopt;
    if (strings_part && !read_shared_strings(data->package, *strings_part, data->shared_strings, error))
        return std::nullopt;
    if (styles_part && !read_date_styles(data->package, *styles_part, data->date_styles, error))
        return std::nullopt;

    return Workbook(std::move(data));
}

Workbook::Workbook(std::unique_ptr<WorkbookData> data) : data_(std::move(data)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

std::size_t Workbook::sheet_count() const { return data_->sheet_parts.size(); }

const std::string& Workbook::sheet_part(std::size_t index) const { return data_->sheet_parts.at(index); }

}  // namespace xlsx
