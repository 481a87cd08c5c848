// Opening a workbook: the package's relationships lead to the workbook part, and the
// workbook's relationships to its worksheets, shared strings and styles.
#include "xlsx/workbook.h"

#include "xlsx/limits.h"
#include "xlsx/relationships.h"
#include "xlsx/styles.h"
#include "xlsx/workbook_data.h"
#include "xlsx/workbook_layout.h"

namespace xlsx {

namespace {

// Finds the part of `kind` through the workbook's relationships; a workbook may lack it.
bool optional_part(const WorkbookData& data, const std::vector<Relationship>& relationships,
                   std::string_view kind, std::optional<std::string>& part, Error& error) {
    const Relationship* relationship = find_relationship(relationships, kind);
    if (!relationship) return true;
    part = data.package.find(relationship->target);
    if (!part) {
        error = missing_part(relationship->target);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Workbook> Workbook::open(const std::filesystem::path& path, Error& error, ReadOptions options) {
    error = {};
    std::optional<Package> package = Package::open(path, error);
    if (!package) return std::nullopt;
    auto data = std::make_unique<WorkbookData>(std::move(*package));
    data->options = options;

    WorkbookLayout layout;
    if (!read_workbook_layout(data->package, path, layout, error)) return std::nullopt;
    data->date1904 = layout.date1904;
    data->sheet_parts = std::move(layout.sheet_parts);

    std::optional<std::string> strings_part, styles_part;
    if (!optional_part(*data, layout.relationships, "sharedStrings", strings_part, error) ||
        !optional_part(*data, layout.relationships, "styles", styles_part, error))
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
