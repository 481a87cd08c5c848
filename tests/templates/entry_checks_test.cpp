// The shipped input template of each income year promises only what the tool takes: every
// value at either end of an entry check, typed into that year's worked example in that
// check's cell, converts; a column the template keeps empty the tool refuses when filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/paths.h"
#include "examples/worked_example.h"
#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "output/writer.h"
#include "templates/input_template.h"
#include "templates/print_template.h"
#include "tests/support/recording_seams.h"
#include "tests/support/schema.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

// One entry check of the shipped template, as the file holds it.
struct Check {
    int sheet;            // 1 general, 2 fiche
    std::string sqref;    // "C10" or "D4:D1048576"
    std::string type;     // whole, decimal, textLength, list, date
    std::string formula1, formula2;
};

std::vector<Check> checks_of(const fs::path& workbook, int sheet) {
    const std::string xml = fixture::read_zip_entry(workbook, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    std::vector<Check> checks;
    const std::regex validation(R"re(<dataValidation ([^>]*)>([\s\S]*?)</dataValidation>)re");
    const std::regex type(R"re(type="(\w+)")re"), sqref(R"re(sqref="([^"]+)")re");
    const std::regex formula1("<formula1>([^<]*)</formula1>"), formula2("<formula2>([^<]*)</formula2>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), validation); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[1], body = (*it)[2];
        std::smatch found;
        Check check{sheet, "", "", "", ""};
        if (std::regex_search(attributes, found, type)) check.type = found[1];
        if (std::regex_search(attributes, found, sqref)) check.sqref = found[1];
        if (std::regex_search(body, found, formula1)) check.formula1 = found[1];
        if (std::regex_search(body, found, formula2)) check.formula2 = found[1];
        checks.push_back(check);
    }
    return checks;
}

// A date of the 1900 date system (serial 1 is 1 January 1900; the system counts a 29
// February 1900 that never was, so later serials start a day earlier).
templates::Date date_of_serial(int serial) {
    using namespace std::chrono;
    const sys_days day = serial < 61 ? sys_days{1899y / December / 31} + days{serial}
                                     : sys_days{1899y / December / 30} + days{serial};
    const year_month_day ymd{day};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// A text of `length` characters made from the worked example's own text for the cell, so
// that it keeps the kind of characters the cell's pattern wants (digits stay digits). An
// e-mail address keeps its "@domain" and grows or shrinks before it; no address is shorter
// than a@b.cd, which a length check cannot say and the address's pattern refuses. A
// telephone number ("03 234 56 78") keeps its digits: shorter, it loses its spaces, then
// digits at the end; longer, it gains spaces, which its international form drops.
std::string text_of_length(const std::string& seed, std::size_t length) {
    if (const std::size_t at = seed.find('@'); at != std::string::npos) {
        const std::string domain = length >= seed.size() - at + 1 ? seed.substr(at) : "@b.cd";
        return std::string(std::max<std::size_t>(length, domain.size() + 1) - domain.size(), 'a') + domain;
    }
    if (seed.starts_with("0") && seed.find(' ') != std::string::npos) {
        if (length >= seed.size()) return seed + std::string(length - seed.size(), ' ');
        std::string digits;
        for (const char c : seed)
            if (c != ' ') digits.push_back(c);
        return digits.substr(0, length);
    }
    std::string text;
    while (text.size() < length) text += seed.empty() ? "1" : seed;
    return text.substr(0, length);
}

std::string seed_text(const templates::Typed* typed) {
    if (typed == nullptr) return "";
    if (const auto* text = std::get_if<std::string>(typed)) return *text;
    if (const auto* number = std::get_if<double>(typed)) return std::to_string(static_cast<long long>(*number));
    return "";
}

// The values at both ends of a check, typed as a clerk types them.
std::vector<templates::Typed> extremes(const Check& check, const templates::Typed* example) {
    if (check.type == "list") {
        std::vector<templates::Typed> items;
        std::stringstream list(check.formula1.substr(1, check.formula1.size() - 2));  // without the quotes
        for (std::string item; std::getline(list, item, ',');) {
            if (example != nullptr && std::holds_alternative<double>(*example)) items.emplace_back(std::stod(item));
            else items.emplace_back(item);
        }
        return items;
    }
    if (check.type == "date") return {date_of_serial(std::stoi(check.formula1)), date_of_serial(std::stoi(check.formula2))};
    if (check.type == "textLength") {
        const std::string seed = seed_text(example);
        return {text_of_length(seed, std::stoul(check.formula1)), text_of_length(seed, std::stoul(check.formula2))};
    }
    return {std::stod(check.formula1), std::stod(check.formula2)};
}

std::string shown(const templates::Typed& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return "\"" + *text + "\"";
    if (const auto* number = std::get_if<double>(&value)) {
        std::ostringstream out;
        out.precision(17);
        out << *number;
        return out.str();
    }
    const auto& date = std::get<templates::Date>(value);
    return std::to_string(date.day) + "/" + std::to_string(date.month) + "/" + std::to_string(date.year);
}

// The other amount columns of a fiche total that `column` adds to in `year` (the total has
// the administration's length of a single amount).
std::vector<int> sum_partners(const fields::IncomeYear& year, int column) {
    std::vector<int> partners;
    for (const std::span<const std::size_t> total : {year.totals.f10_2062_totaal, year.totals.f10_2077_totaal}) {
        if (std::find(total.begin(), total.end(), static_cast<std::size_t>(column)) == total.end()) continue;
        for (const std::size_t other : total)
            if (static_cast<int>(other) != column) partners.push_back(static_cast<int>(other));
    }
    return partners;
}

std::vector<int> every_income_year() {
    std::vector<int> years;
    for (const fields::IncomeYear& year : fields::income_years) years.push_back(year.year);
    return years;
}

class EntryChecks : public ::testing::TestWithParam<int> {
protected:
    // Converts the worked example with these values typed in; "" on success, else why not.
    // What it converts to, the administration's schemas accept.
    std::string convert(const templates::FillIn& fill) {
        const fs::path input = dir / "lonen.xlsx";
        fs::remove(dir / "Fische28110_ERROR.txt");
        if (!templates::write_input_template(input, year, &fill)) return "template not written";
        fixture::RecordingSeams recorded;
        const std::vector<fs::path> args{input};
        std::ostringstream out, err;
        if (app::convert_command(args, recorded.seams(), app::SpeedPaths{}, out, err) == app::exit_converted) {
            fixture::expect_declaration_valid(app::declaration_path_of(input, output::writer_of(year)), year.year);
            return "";
        }
        return err.str() + (fs::exists(dir / "Fische28110_ERROR.txt")
                                ? fixture::read_file(dir / "Fische28110_ERROR.txt") : std::string());
    }

    void SetUp() override {
        previous_cwd = fs::current_path();
        ASSERT_TRUE(templates::write_print_template(dir / output::print_template_name));
    }
    void TearDown() override { fs::current_path(previous_cwd); }

    const fields::IncomeYear& year = fields::income_year(GetParam());
    const fixture::TempFolder temp{"entry_checks"};
    const fs::path dir = temp.path();
    fs::path previous_cwd;
};

INSTANTIATE_TEST_SUITE_P(IncomeYears, EntryChecks, ::testing::ValuesIn(every_income_year()),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

TEST_P(EntryChecks, EveryExtremeOfTheShippedTemplateConverts) {
    const fs::path shipped = fs::path(FICHE_BINARY_DIR) / "templates" / templates::input_template_name(year);
    ASSERT_TRUE(fs::exists(shipped)) << shipped;
    const templates::FillIn worked = examples::worked_fill_in(year.year);
    const templates::FillIn worked_2023 = examples::worked_fill_in(2023);
    const std::regex general_cell(R"(C([0-9]+))"), fiche_column(R"(([A-Z])4:\1([0-9]+))");

    std::size_t values = 0, general_checks = 0, fiche_checks = 0, kept_empty = 0;
    for (const int sheet : {1, 2}) {
        for (const Check& check : checks_of(shipped, sheet)) {
            SCOPED_TRACE("sheet " + std::to_string(sheet) + " " + check.sqref + " " + check.type);
            std::smatch at;
            // Each candidate is the worked example with the value typed into the check's cell
            // of one row; a value passes when one candidate converts. The rows differ in
            // what the cross-field checks ask (a country code 0 needs a Belgian postcode,
            // 99999 a foreign one), which no entry check of a single cell can express.
            std::vector<templates::Typed> ends;
            if (sheet == 1) {
                ASSERT_TRUE(std::regex_match(check.sqref, at, general_cell));
                ++general_checks;
                const auto example = worked.general.find(std::stoi(at[1]));
                ends = extremes(check, example == worked.general.end() ? nullptr : &example->second);
            } else {
                ASSERT_TRUE(std::regex_match(check.sqref, at, fiche_column));
                ++fiche_checks;
                // Checks end at the sheet's last row, so that a spreadsheet program writes
                // nothing below the clerk's rows for them.
                EXPECT_EQ(at[2], "1048576");
                const int column = at[1].str()[0] - 'A';
                // A column without a place in the year's declaration takes nothing, and the
                // tool refuses what a clerk pastes past the check (2023's value of it).
                if (check.type == "textLength" && check.formula2 == "0") {
                    ++kept_empty;
                    templates::FillIn fill = worked;
                    for (const int row : {4, 5}) {
                        EXPECT_FALSE(worked.fiches.contains({row, column})) << "row " << row;
                        if (const auto old = worked_2023.fiches.find({row, column}); old != worked_2023.fiches.end())
                            fill.fiches[{row, column}] = old->second;
                    }
                    ASSERT_NE(fill.fiches.size(), worked.fiches.size()) << "no value of 2023 to paste";
                    EXPECT_NE(convert(fill), "") << "a filled column the template keeps empty converts";
                    continue;
                }
                const templates::Typed* example = nullptr;
                for (const int row : {4, 5})
                    if (const auto found = worked.fiches.find({row, column}); found != worked.fiches.end() && !example)
                        example = &found->second;
                ends = extremes(check, example);
            }
            for (const templates::Typed& value : ends) {
                ++values;
                if (sheet == 1) {
                    templates::FillIn fill = worked;
                    fill.general[std::stoi(at[1])] = value;
                    const std::string why = convert(fill);
                    EXPECT_EQ(why, "") << "value " << shown(value);
                    continue;
                }
                const int column = at[1].str()[0] - 'A';
                std::string why_not;
                bool converted = false;
                for (const int row : {4, 5}) {
                    if (!worked.fiches.contains({row, column}) || converted) continue;
                    templates::FillIn fill = worked;
                    fill.fiches[{row, column}] = value;
                    // Amounts that add up to a total share its length, as a cross-field
                    // limit: the others are then 0.
                    std::string why = convert(fill);
                    bool zeroed = false;
                    for (const int partner : sum_partners(year, column)) {
                        if (why.empty() || !fill.fiches.contains({row, partner})) continue;
                        fill.fiches[{row, partner}] = 0.0;
                        zeroed = true;
                    }
                    if (zeroed) why = convert(fill);
                    converted = why.empty();
                    why_not += "row " + std::to_string(row) + ": " + why;
                }
                EXPECT_TRUE(converted) << "value " << shown(value) << "\n" << why_not;
            }
        }
    }
    EXPECT_EQ(general_checks, input::general_cells.size());
    EXPECT_EQ(fiche_checks, year.schema_28110.size());
    const auto must_stay_empty = std::count_if(year.schema_28110.begin(), year.schema_28110.end(),
                                               [](const auto& f) { return f.rules.only_empty != nullptr; });
    EXPECT_EQ(kept_empty, static_cast<std::size_t>(must_stay_empty));
    EXPECT_GE(values, 2 * (general_checks + fiche_checks - kept_empty) - 1);
}

}  // namespace
