#include "tests/xlsx/read_helper.h"

#include "tests/support/sheet_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <utility>

namespace xlsx {
void PrintTo(const DateTime& v, std::ostream* out) {
    *out << v.year << '-' << v.month << '-' << v.day;
    if (v.has_time) *out << ' ' << v.hour << ':' << v.minute << ':' << v.second << '.' << v.microsecond;
}
}  // namespace xlsx

namespace xlsx_test {

namespace {

std::string& find_part(fixture::Entries& entries, const std::string& name) {
    for (auto& [entry, content] : entries)
        if (entry == name) return content;
    throw std::runtime_error("no part " + name);
}

}  // namespace

const std::string& part(const fixture::Entries& entries, const std::string& name) {
    return find_part(const_cast<fixture::Entries&>(entries), name);
}

void set_part(fixture::Entries& entries, const std::string& name, const std::string& content) {
    find_part(entries, name) = content;
}

void edit_part(fixture::Entries& entries, const std::string& name, std::string_view from, std::string_view to) {
    std::string& content = find_part(entries, name);
    std::size_t at = content.find(from);
    if (at == std::string::npos) throw std::runtime_error("no \"" + std::string(from) + "\" in " + name);
    while (at != std::string::npos) {
        content.replace(at, from.size(), to);
        at = content.find(from, at + to.size());
    }
}

SheetRead read_sheet(const fixture::Entries& entries, std::size_t index) {
    TempFolder folder;
    const auto path = folder.file("werkmap.xlsx");
    fixture::write_zip(path, entries);
    SheetRead result;
    fixture::SheetEnd end = fixture::stream_rows(path, index, [&](const xlsx::Row& row) { result.rows.push_back(row); });
    result.opened = end.opened;
    result.error = std::move(end.error);
    return result;
}

xlsx::Error open_error(const fixture::Entries& entries) {
    TempFolder folder;
    const auto path = folder.file("werkmap.xlsx");
    fixture::write_zip(path, entries);
    xlsx::Error error;
    const auto workbook = xlsx::Workbook::open(path, error);
    if (workbook) {
        EXPECT_EQ(error, xlsx::Error{});
    }
    return workbook ? xlsx::Error{} : error;
}

std::string shared_strings_part(const std::vector<std::string>& items) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count=")" +
                      std::to_string(items.size()) + "\" uniqueCount=\"" + std::to_string(items.size()) + "\">";
    for (const std::string& item : items) xml += "<si>" + item + "</si>";
    return xml + "</sst>";
}

std::string styles_part(const std::vector<std::pair<int, std::string>>& custom_formats,
                        const std::vector<int>& cell_formats) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    if (!custom_formats.empty()) {
        xml += "<numFmts count=\"" + std::to_string(custom_formats.size()) + "\">";
        for (const auto& [id, code] : custom_formats)
            xml += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + code + "\"/>";
        xml += "</numFmts>";
    }
    // A cellStyleXfs list first: its <xf> entries must not count as cell formats.
    xml += R"(<cellStyleXfs count="2"><xf numFmtId="14"/><xf numFmtId="14"/></cellStyleXfs>)";
    xml += "<cellXfs count=\"" + std::to_string(cell_formats.size()) + "\">";
    for (const int id : cell_formats) xml += "<xf numFmtId=\"" + std::to_string(id) + "\" applyNumberFormat=\"1\"/>";
    return xml + "</cellXfs></styleSheet>";
}

}  // namespace xlsx_test
