#include "tests/support/example_workbook.h"

#include <xlsxwriter.h>

#include <stdexcept>

#include "templates/print_template.h"
#include "files/files.h"
#include "tests/support/worked_example.h"

namespace fixture {

namespace {

// A cell value as the workbook writer takes it; an empty value writes no cell.
Value workbook_value(const input::CellValue& value) {
    struct Visit {
        Value operator()(std::monostate) const { return std::monostate{}; }
        Value operator()(std::int64_t v) const { return static_cast<double>(v); }
        Value operator()(double v) const { return v; }
        Value operator()(const std::string& v) const { return v; }
        Value operator()(bool v) const { return v; }
        Value operator()(const input::DateTime& d) const { return Date{d.year, d.month, d.day, d.hour, d.minute}; }
    };
    return std::visit(Visit{}, value);
}

}  // namespace

WorkbookSpec worked_example(int year) {
    WorkbookSpec w;
    const input::GeneralData general = examples::worked_general(year);
    for (const input::GeneralCell& cell : input::general_cells)
        if (!std::holds_alternative<std::monostate>(general.*cell.member))
            w.general[{cell.row, 3}] = workbook_value(general.*cell.member);
    for (const input::FicheRow& row : examples::worked_rows(year))
        for (std::size_t column = 0; column < input::maxcols; ++column)
            if (!std::holds_alternative<std::monostate>(row.values[column]))
                w.fiches[{static_cast<int>(row.rijnr), static_cast<int>(column) + 1}] = workbook_value(row.values[column]);
    return w;
}

namespace {

void write_sheet(lxw_worksheet* sheet, const Sheet& cells, lxw_format* date_format, lxw_format* styled) {
    for (const auto& [at, value] : cells) {
        const auto row = static_cast<lxw_row_t>(at.first - 1);
        const auto col = static_cast<lxw_col_t>(at.second - 1);
        if (const auto* n = std::get_if<double>(&value)) {
            worksheet_write_number(sheet, row, col, *n, nullptr);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            worksheet_write_string(sheet, row, col, s->c_str(), nullptr);
        } else if (const auto* b = std::get_if<bool>(&value)) {
            worksheet_write_boolean(sheet, row, col, *b ? 1 : 0, nullptr);
        } else if (const auto* d = std::get_if<Date>(&value)) {
            lxw_datetime dt{d->year, d->month, d->day, d->hour, d->minute, 0};
            worksheet_write_datetime(sheet, row, col, &dt, date_format);
        } else {
            worksheet_write_blank(sheet, row, col, styled);
        }
    }
}

}  // namespace

void write_workbook(const std::filesystem::path& path, const WorkbookSpec& spec) {
    lxw_workbook* wb = workbook_new(files::library_path(path).c_str());
    if (!wb) throw std::runtime_error("workbook_new failed");
    lxw_worksheet* general = workbook_add_worksheet(wb, "Algemeen");
    lxw_worksheet* fiches = workbook_add_worksheet(wb, "Fische28110");
    lxw_format* date_format = workbook_add_format(wb);
    format_set_num_format(date_format, "dd/mm/yyyy");
    lxw_format* styled = workbook_add_format(wb);
    format_set_bold(styled);
    write_sheet(general, spec.general, date_format, styled);
    write_sheet(fiches, spec.fiches, date_format, styled);
    if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("workbook_close failed");
}

void write_print_template(const std::filesystem::path& path) {
    if (!templates::write_print_template(path)) throw std::runtime_error("write_print_template failed");
}

std::filesystem::path data_folder() { return std::filesystem::path(FICHE_SOURCE_DIR) / "tests" / "data"; }

}  // namespace fixture
