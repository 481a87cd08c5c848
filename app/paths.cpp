#include "app/paths.h"

#include "files/files.h"
#include "output/print_line.h"
#include "validation/error_report.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The file `name` in the input's folder. Replacing the input's name keeps the separator
// before it, where joining to the folder would put in Windows' own "\".
fs::path beside(const fs::path& input, const fs::path& name) { return fs::path(input).replace_filename(name); }

// The input's name without its extension, followed by `suffix`.
fs::path with_suffix(const fs::path& input, std::string_view suffix) {
    const fs::path::string_type name = input.filename().native();
    fs::path renamed = name.substr(0, name.size() - extension_of(input).native().size());
    renamed += files::from_text(suffix);
    return beside(input, renamed);
}

}  // namespace

fs::path extension_of(const fs::path& input) {
    // The library gives "..xlsx" the stem "." and the extension ".xlsx".
    const fs::path::string_type stem = input.stem().native();
    if (stem.find_first_not_of(fs::path::value_type{'.'}) == fs::path::string_type::npos) return {};
    return input.extension();
}

Paths paths_of(const fs::path& input) {
    Paths p;
    p.folder = input.has_parent_path() ? input.parent_path() : fs::path(".");
    p.file_name = input.filename();
    p.settings = beside(input, files::from_text(settings_file_name));
    p.log = beside(input, files::from_text(log_file_name));
    p.print_template = beside(input, files::from_text(output::print_template_name));
    p.report = beside(input, files::from_text(validation::report_file_name));
    p.print_workbook = with_suffix(input, output::print_workbook_suffix);
    return p;
}

fs::path declaration_path_of(const fs::path& input, const output::Writer& writer) {
    return with_suffix(input, writer.suffix);
}

}  // namespace app
