#include "templates/input_template.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "files/files.h"
#include "templates/input_fields.h"
#include "templates/workbook_file.h"

namespace templates {
namespace {

using fields::Format;

constexpr const char* number_formats[] = {nullptr, "@", "0", "#,##0.00", "dd/mm/yyyy"};  // by Format
constexpr std::size_t format_count = std::size(number_formats);
static_assert(static_cast<std::size_t>(Format::date) + 1 == format_count, "one number format per Format");

struct Formats {
    lxw_format* column[format_count] = {};  // number format only, for the fiche sheet's data rows
    lxw_format* input[format_count] = {};   // the general sheet's cells to fill in: same, on a yellow ground
    lxw_format* heading = nullptr;
    lxw_format* label = nullptr;
    lxw_format* hint = nullptr;
    lxw_format* title = nullptr;
    lxw_format* field_id = nullptr;
    lxw_format* column_hint = nullptr;
    lxw_format* warning = nullptr;  // a cell a warning's formula holds for
};

Formats add_formats(lxw_workbook* wb) {
    Formats f;
    for (std::size_t i = 0; i < format_count; ++i) {
        if (number_formats[i]) {
            f.column[i] = workbook_add_format(wb);
            format_set_num_format(f.column[i], number_formats[i]);
            // The default font once more, but named in the format itself: LibreOffice Calc
            // gives a typed cell its font explicitly, and without it here Calc restyles every
            // row of the cell's block of equal formats, which a workbook it saved before ends
            // about a thousand rows down; each of those rows would become a fiche.
            format_set_font_name(f.column[i], "Calibri");
        }
        f.input[i] = workbook_add_format(wb);
        if (number_formats[i]) format_set_num_format(f.input[i], number_formats[i]);
        format_set_bg_color(f.input[i], 0xFFF2CC);
        format_set_border(f.input[i], LXW_BORDER_THIN);
    }
    f.heading = workbook_add_format(wb);
    format_set_bold(f.heading);
    format_set_font_size(f.heading, 14);
    f.label = workbook_add_format(wb);
    format_set_bold(f.label);
    f.hint = workbook_add_format(wb);
    format_set_italic(f.hint);
    format_set_font_color(f.hint, 0x595959);

    f.title = workbook_add_format(wb);
    format_set_bold(f.title);
    format_set_text_wrap(f.title);
    format_set_align(f.title, LXW_ALIGN_VERTICAL_TOP);
    format_set_bg_color(f.title, 0xDDEBF7);
    format_set_border(f.title, LXW_BORDER_THIN);
    f.field_id = workbook_add_format(wb);
    format_set_font_size(f.field_id, 8);
    format_set_font_color(f.field_id, 0x808080);
    f.column_hint = workbook_add_format(wb);
    format_set_italic(f.column_hint);
    format_set_font_size(f.column_hint, 8);
    format_set_text_wrap(f.column_hint);
    format_set_align(f.column_hint, LXW_ALIGN_VERTICAL_TOP);
    format_set_bg_color(f.column_hint, 0xFFF2CC);
    // Light orange, plainly apart from the yellow of the cells to fill in.
    f.warning = workbook_add_format(wb);
    format_set_bg_color(f.warning, 0xF4B084);
    return f;
}

std::vector<std::string> split_list(const std::string& list) {
    std::vector<std::string> items(1);
    for (const char* p = list.c_str(); *p; ++p) {
        if (*p == ',')
            items.emplace_back();
        else
            items.back() += *p;
    }
    return items;
}

std::string shortest_text(double number) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
}

// The spreadsheet program's own check on a block of one column, with the input message
// shown as soon as a cell is selected and the hint when the typed value is refused.
lxw_error add_entry_check(lxw_worksheet* sheet, lxw_row_t first, lxw_row_t last, lxw_col_t col,
                          const PreparedCell& cell) {
    const EntryRule& rule = cell.entry;
    lxw_data_validation v{};
    v.input_title = lxw_text(cell.sheet->label);
    v.input_message = lxw_text(cell.message.c_str());
    v.error_title = lxw_text("Ongeldige waarde");
    v.error_message = lxw_text(cell.hint.c_str());
    v.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    v.minimum_number = rule.min;
    v.maximum_number = rule.max;
    std::vector<std::string> items;
    std::vector<char*> list;
    switch (rule.kind) {
        case Entry::none:
            v.validate = LXW_VALIDATION_TYPE_ANY;
            v.criteria = LXW_VALIDATION_CRITERIA_NONE;
            break;
        case Entry::list:
            v.validate = LXW_VALIDATION_TYPE_LIST;
            v.criteria = LXW_VALIDATION_CRITERIA_NONE;
            items = split_list(rule.list);
            for (auto& item : items) list.push_back(item.data());
            list.push_back(nullptr);
            v.value_list = list.data();
            break;
        // The bounds go in as the shortest text that reads back as the same number, so that
        // the file says 999999999.99 where a cent counts, not 999999999.99000001.
        case Entry::whole_between: v.validate = LXW_VALIDATION_TYPE_INTEGER_FORMULA; break;
        case Entry::number_between: v.validate = LXW_VALIDATION_TYPE_DECIMAL_FORMULA; break;
        case Entry::length_between: v.validate = LXW_VALIDATION_TYPE_LENGTH_FORMULA; break;
        case Entry::date_between:
            v.validate = LXW_VALIDATION_TYPE_DATE;
            v.minimum_datetime = {static_cast<int>(rule.min), 1, 1, 0, 0, 0};
            v.maximum_datetime = {static_cast<int>(rule.max), 12, 31, 0, 0, 0};
            break;
    }
    std::string min = shortest_text(rule.min), max = shortest_text(rule.max);
    if (rule.kind == Entry::whole_between || rule.kind == Entry::number_between || rule.kind == Entry::length_between) {
        v.minimum_formula = min.data();
        v.maximum_formula = max.data();
    }
    return worksheet_data_validation_range(sheet, first, col, last, col, &v);
}

// The cell, or the column's data rows, coloured where the warning's formula holds. A
// conditional format is a range and a rule only, no cell: it adds no row to the sheet.
lxw_error add_warning(lxw_worksheet* sheet, lxw_row_t first, lxw_row_t last, lxw_col_t col, const PreparedCell& cell,
                      lxw_format* colour) {
    if (cell.warning.empty()) return LXW_NO_ERROR;
    lxw_conditional_format rule{};
    rule.type = LXW_CONDITIONAL_TYPE_FORMULA;
    std::string formula = cell.warning;
    rule.value_string = formula.data();
    rule.format = colour;
    return worksheet_conditional_format_range(sheet, first, col, last, col, &rule);
}

// The text a spreadsheet program keeps when this value is typed into a text cell.
std::string typed_text(const Typed& value) {
    if (const auto* n = std::get_if<double>(&value)) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *n).ptr;
        return std::string(buffer, end);
    }
    if (const auto* d = std::get_if<Date>(&value)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d->day, d->month, d->year);
        return buffer;
    }
    return std::get<std::string>(value);
}

lxw_error enter(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Typed& value, Format format,
                lxw_format* cell_format) {
    if (format == Format::text) return worksheet_write_string(sheet, row, col, typed_text(value).c_str(), cell_format);
    if (const auto* n = std::get_if<double>(&value)) return worksheet_write_number(sheet, row, col, *n, cell_format);
    if (const auto* d = std::get_if<Date>(&value)) {
        lxw_datetime dt{d->year, d->month, d->day, 0, 0, 0};
        return worksheet_write_datetime(sheet, row, col, &dt, cell_format);
    }
    return worksheet_write_string(sheet, row, col, std::get<std::string>(value).c_str(), cell_format);
}

// Collects the first failure of a series of libxlsxwriter calls.
struct Outcome {
    lxw_error first = LXW_NO_ERROR;
    void operator+=(lxw_error e) {
        if (first == LXW_NO_ERROR) first = e;
    }
};

const Typed* general_value(const FillIn* example, int row) {
    if (!example) return nullptr;
    const auto it = example->general.find(row);
    return it == example->general.end() ? nullptr : &it->second;
}

void write_general_sheet(lxw_worksheet* sheet, const Formats& f, const fields::IncomeYear& year, const FillIn* example,
                         Outcome& out) {
    out += worksheet_set_column(sheet, 0, 0, 3, nullptr);
    out += worksheet_set_column(sheet, 1, 1, 30, nullptr);
    out += worksheet_set_column(sheet, 2, 2, 40, nullptr);
    out += worksheet_set_column(sheet, 3, 3, 95, nullptr);
    out += worksheet_write_string(sheet, 0, 1, "Algemene gegevens van de werkgever", f.heading);
    out += worksheet_write_string(sheet, 0, 3,
                                  "Vul de gele cellen in kolom C in. Het programma leest geen andere cellen.", f.hint);
    for (const PreparedCell& cell : general_cells(year)) {
        const auto row = static_cast<lxw_row_t>(cell.row - 1);
        const Format format = cell.sheet->format;
        lxw_format* input = f.input[static_cast<std::size_t>(format)];
        out += worksheet_write_string(sheet, row, 1, cell.sheet->label, f.label);
        out += worksheet_write_string(sheet, row, 3, cell.hint.c_str(), f.hint);
        if (const Typed* value = general_value(example, cell.row))
            out += enter(sheet, row, 2, *value, format, input);
        else
            out += worksheet_write_blank(sheet, row, 2, input);
        out += add_entry_check(sheet, row, row, 2, cell);
        out += add_warning(sheet, row, row, 2, cell, f.warning);
    }
    worksheet_set_selection(sheet, 2, 2, 2, 2);
}

// Rows 1 to 3 are the header; the data rows get their formats from the columns and their
// checks from ranges, so that the empty template holds no cell below row 3: every row up
// to the last one that holds a cell is a fiche to the tool.
void write_fiche_sheet(lxw_worksheet* sheet, const Formats& f, const fields::IncomeYear& year, const FillIn* example,
                       Outcome& out) {
    out += worksheet_set_row(sheet, 0, 32, nullptr);
    out += worksheet_set_row(sheet, 2, 80, nullptr);
    const std::vector<PreparedCell> columns = fiche_columns(year);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const PreparedCell& column = columns[i];
        const auto col = static_cast<lxw_col_t>(i);
        const auto format = static_cast<std::size_t>(column.sheet->format);
        out += worksheet_set_column(sheet, col, col, column.sheet->width, f.column[format]);
        out += worksheet_write_string(sheet, 0, col, column.sheet->label, f.title);
        out += worksheet_write_string(sheet, 1, col, std::string(year.schema_28110[i].field_id).c_str(), f.field_id);
        out += worksheet_write_string(sheet, 2, col, column.hint.c_str(), f.column_hint);
        out += add_entry_check(sheet, input::first_data_row - 1, last_formatted_row - 1, col, column);
        out += add_warning(sheet, input::first_data_row - 1, last_formatted_row - 1, col, column, f.warning);
    }
    worksheet_freeze_panes(sheet, 3, 0);
    if (!example) return;
    for (const auto& [at, value] : example->fiches) {
        const Format format = columns.at(static_cast<std::size_t>(at.second)).sheet->format;
        out += enter(sheet, static_cast<lxw_row_t>(at.first - 1), static_cast<lxw_col_t>(at.second), value, format,
                     f.column[static_cast<std::size_t>(format)]);
    }
}

}  // namespace

std::string input_template_name(const fields::IncomeYear& year) {
    return "Fiche28110_template_" + std::to_string(year.year) + ".xlsx";
}

bool write_input_template(const std::filesystem::path& path, const fields::IncomeYear& year, const FillIn* example) {
    lxw_workbook* wb = new_workbook(path);
    if (!wb) return false;
    const Formats formats = add_formats(wb);
    Outcome out;
    write_general_sheet(workbook_add_worksheet(wb, "Algemeen"), formats, year, example, out);
    write_fiche_sheet(workbook_add_worksheet(wb, "Fische28110"), formats, year, example, out);
    const lxw_error closed = workbook_close(wb);
    if (out.first != LXW_NO_ERROR) {
        std::fprintf(stderr, "%s: %s\n", files::text(path.filename()).c_str(), lxw_strerror(out.first));
        return false;
    }
    return closed == LXW_NO_ERROR;
}

}  // namespace templates
