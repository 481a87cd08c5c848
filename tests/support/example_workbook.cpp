#include "tests/support/example_workbook.h"

#include <xlsxwriter.h>

#include <stdexcept>

namespace fixture {

WorkbookSpec worked_example() {
    WorkbookSpec w;
    auto g = [&](int row, Value v) { w.general[{row, 3}] = std::move(v); };
    g(3, 2023.0);
    g(4, std::string("BELCOTAX"));
    g(5, 1.0);
    g(9, std::string("Bakkerijgroep Lindeveld & Beukenhof Vzw"));
    g(10, std::string("Kerkstraat 12"));
    g(11, 2000.0);
    g(12, std::string("Antwerpen"));
    g(13, std::string("03 234 56 78"));
    g(14, std::string("0412345678"));
    g(19, std::string("Dienst Lonen"));
    g(20, std::string("lonen@lindeveld.be"));
    g(25, 1.0);

    auto f = [&](int row, int column_letter, Value v) {
        w.fiches[{row, column_letter - 'A' + 1}] = std::move(v);
    };
    f(4, 'A', 85010112345.0);
    f(4, 'B', std::string("Voorbeeld"));
    f(4, 'C', std::string("Els"));
    f(4, 'D', std::string("Molenstraat 5"));
    f(4, 'E', 2000.0);
    f(4, 'F', std::string("Antwerpen"));
    f(4, 'G', 150.0);
    f(4, 'H', Date{1985, 1, 1});
    f(4, 'O', 12.5);
    f(4, 'P', 231.25);
    f(4, 'Q', 150.0);
    f(4, 'S', 32500.55);
    f(4, 'T', 7250.1);
    f(4, 'U', std::string("A"));
    f(4, 'V', 120.0);

    f(5, 'B', std::string("Proefmans"));
    f(5, 'C', std::string("Marc"));
    f(5, 'D', std::string("Rue de la Gare 8"));
    f(5, 'F', std::string("Rijsel"));
    f(5, 'G', 111.0);
    f(5, 'H', Date{1990, 7, 15});
    f(5, 'I', std::string("Brugge"));
    f(5, 'J', std::string("59000"));
    f(5, 'K', std::string("TIN4477120"));
    f(5, 'L', Date{2023, 3, 1});
    f(5, 'M', Date{2023, 11, 30});
    f(5, 'N', 0.0);
    f(5, 'R', 89.99);
    f(5, 'S', 21000.0);
    f(5, 'T', 4321.5);
    f(5, 'W', 60.4);
    f(5, 'X', 25.5);
    f(5, 'Y', 10.0);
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
            lxw_datetime dt{d->year, d->month, d->day, 0, 0, 0};
            worksheet_write_datetime(sheet, row, col, &dt, date_format);
        } else {
            worksheet_write_blank(sheet, row, col, styled);
        }
    }
}

}  // namespace

void write_workbook(const std::filesystem::path& path, const WorkbookSpec& spec) {
    lxw_workbook* wb = workbook_new(path.string().c_str());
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
    lxw_workbook* wb = workbook_new(path.string().c_str());
    if (!wb) throw std::runtime_error("workbook_new failed");
    lxw_worksheet* sheet = workbook_add_worksheet(wb, "Afdruk");
    for (lxw_col_t col = 0; col < 34; ++col)
        worksheet_write_string(sheet, 0, col, ("veld" + std::to_string(col)).c_str(), nullptr);
    if (workbook_close(wb) != LXW_NO_ERROR) throw std::runtime_error("workbook_close failed");
}

std::filesystem::path data_folder() { return std::filesystem::path(FICHE_SOURCE_DIR) / "tests" / "data"; }

}  // namespace fixture
