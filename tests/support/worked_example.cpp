#include "tests/support/worked_example.h"

#include <gtest/gtest.h>

#include "output/writer.h"
#include "tests/support/example_workbook.h"
#include "tests/support/line_end.h"
#include "tests/support/zip_fixture.h"

namespace fixture {

std::string worked_example_xml() { return read_file(data_folder() / "worked_example.xml"); }

std::string declaration_of(const input::GeneralData& general, const std::vector<input::FicheRow>& rows) {
    std::string out;
    const fields::IncomeYear& year = fields::income_year_of(general.v0002_inkomstenjaar);
    const output::Writer& writer = output::writer_of(year);
    writer.begin(out, general);
    output::ControlTotals totals;
    output::FicheAmounts amounts;
    for (const input::FicheRow& row : rows) {
        const std::int64_t volgnr = totals.n + 1;
        EXPECT_TRUE(output::compute_fiche_amounts(year, row, amounts) && output::add_to_totals(totals, volgnr, amounts));
        writer.record(out, year, general, row, volgnr, amounts);
    }
    writer.end(out, general, totals);
    return out;
}

std::string declaration_file_of(const input::GeneralData& general, const std::vector<input::FicheRow>& rows) {
    const output::Writer& writer = output::writer_of(fields::income_year_of(general.v0002_inkomstenjaar));
    const std::string text = declaration_of(general, rows);
    return writer.mode == files::Mode::text ? platform_lines(text) : text;
}

}  // namespace fixture
