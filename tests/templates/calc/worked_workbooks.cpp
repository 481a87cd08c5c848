// The worked example of every income year for libreoffice_fill_test.py: written into that
// year's template by the library, as FOLDER/lonen_YEAR.xlsx, and printed as what a clerk
// types into the shipped template, one JSON object a line:
//
//   {"year":2024,"template":"Fiche28110_template_2024.xlsx","workbook":"lonen_2024.xlsx",
//    "cells":[[0,"C3","2024"],[1,"A4","85010112345"],[1,"H4","1985-01-01"],...]}
//
// Each cell: the sheet's index, the cell, the text typed on its input line (numbers with a
// decimal point, dates in the form every locale takes).
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "examples/worked_example.h"
#include "fields/catalogue.h"
#include "files/files.h"
#include "templates/input_template.h"

namespace {

std::string typed_text(const templates::Typed& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<double>(&value)) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, *number).ptr;
        return std::string(digits, end);
    }
    const auto& date = std::get<templates::Date>(value);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string cell_json(int sheet, const std::string& at, const templates::Typed& value) {
    return "[" + std::to_string(sheet) + "," + quoted(at) + "," + quoted(typed_text(value)) + "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: worked_workbooks FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = files::arguments(argc, argv).front();
    for (const fields::IncomeYear& year : fields::income_years) {
        const templates::FillIn fill = examples::worked_fill_in(year.year);
        const std::string workbook = "lonen_" + std::to_string(year.year) + ".xlsx";
        if (!templates::write_input_template(folder / workbook, year, &fill)) {
            std::fprintf(stderr, "worked_workbooks: cannot write %s\n", (folder / workbook).string().c_str());
            return 1;
        }
        std::string cells;
        for (const auto& [row, value] : fill.general)
            cells += (cells.empty() ? "" : ",") + cell_json(0, "C" + std::to_string(row), value);
        for (const auto& [at, value] : fill.fiches) {
            const auto& [row, column] = at;
            cells += "," + cell_json(1, std::string(1, static_cast<char>('A' + column)) + std::to_string(row), value);
        }
        std::printf("{\"year\":%d,\"template\":%s,\"workbook\":%s,\"cells\":[%s]}\n", year.year,
                    quoted(templates::input_template_name(year)).c_str(), quoted(workbook).c_str(), cells.c_str());
    }
    return 0;
}
