// Writes the templates the package ships into the given folder:
// Fiche28110_template_YEAR.xlsx for each income year (the input workbook to start from) and
// 28110_GEN_PRINT.xlsx (the print template to lay beside it).
#include <cstdio>
#include <filesystem>

#include "files/files.h"
#include "templates/input_template.h"
#include "templates/print_template.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: make_templates MAP\n");
        return 2;
    }
    const std::filesystem::path folder = files::arguments(argc, argv).front();
    bool written = templates::write_print_template(folder / output::print_template_name);
    for (const fields::IncomeYear& year : fields::income_years)
        written = written && templates::write_input_template(folder / templates::input_template_name(year), year);
    if (!written) {
        std::fprintf(stderr, "make_templates: kan de sjablonen niet schrijven in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
