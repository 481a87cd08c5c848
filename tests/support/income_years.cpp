#include "tests/support/income_years.h"

#include <span>

#include "fields/catalogue.h"

namespace fixture {

std::vector<int> build_income_years() { return {FICHE_INCOME_YEARS}; }

int build_json_lines_from() { return FICHE_JSON_LINES_FROM; }

bool has_column(int year, std::size_t column) {
    const std::span<const fields::FicheField> columns = fields::income_year(year).schema_28110;
    return column < columns.size() && columns[column].element != nullptr;
}

bool writes_element(int year, std::string_view name) {
    for (const fields::FicheField& field : fields::income_year(year).schema_28110)
        if (field.element != nullptr && field.element->name == name) return true;
    return false;
}

}  // namespace fixture
