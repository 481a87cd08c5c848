// Writes the bundled example into the given folder: the worked example typed into the
// input template (lonen.xlsx), and the print template the package ships.
#include <cstdio>
#include <filesystem>

#include "examples/worked_example.h"
#include "files/files.h"
#include "output/print_line.h"
#include "templates/input_template.h"
#include "templates/print_template.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: make_examples MAP\n");
        return 2;
    }
    const std::filesystem::path folder = files::arguments(argc, argv).front();
    const templates::FillIn example = examples::worked_fill_in();
    if (!templates::write_input_template(folder / "lonen.xlsx", fields::income_year(2023), &example) ||
        !templates::write_print_template(folder / output::print_template_name)) {
        std::fprintf(stderr, "make_examples: kan de voorbeeldbestanden niet schrijven in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
