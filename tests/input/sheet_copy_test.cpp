// The compact copy of the fiche sheet: the rows read back from it are the rows the sheet
// gives, value for value; a damaged sheet gives its error and leaves no file; a folder
// that takes no file gives no copy, and the rows then come from the sheet itself; a copy
// that cannot be read back gives an error of its own.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/fiche_row.h"
#include "input/sheet_copy.h"
#include "tests/support/sheet_rows.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"
#include "xlsx/workbook.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

std::vector<input::FicheRow> fiche_rows(const xlsx::Workbook& workbook, const input::SheetCopy* copy) {
    std::vector<input::FicheRow> rows;
    input::ReadError error;
    auto reader = input::FicheRows::open(workbook, input::maxcols, error, copy);
    EXPECT_TRUE(reader.has_value()) << error;
    if (!reader) return rows;
    input::FicheRow row;
    while (reader->next(row)) rows.push_back(row);
    EXPECT_EQ(reader->error(), input::ReadError{});
    return rows;
}

class SheetCopyTest : public ::testing::Test {
protected:
    // Each workbook under a name of its own: Windows does not replace a file that an open
    // workbook still reads.
    xlsx::Workbook open(const std::string& fiche_sheet, const char* name = "werkmap.xlsx") {
        const fs::path path = folder / name;
        fixture::write_zip(path, fixture::workbook_parts(
                                     {"", fiche_sheet}, {},
                                     "<styleSheet><cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                                     "<xf numFmtId=\"22\"/></cellXfs></styleSheet>"));
        xlsx::Error error;
        auto workbook = xlsx::Workbook::open(path, error);
        EXPECT_TRUE(workbook.has_value()) << error;
        return std::move(*workbook);
    }

    const fixture::TempFolder temp{"sheet_copy"};
    const fs::path folder = temp.path();
};

// The fiche sheet's copy, as the run makes it.
input::ReadThrough make_copy(const xlsx::Workbook& workbook, const fs::path& folder) {
    return input::SheetCopy::make(workbook, input::fiche_sheet_index, input::first_data_row, input::maxcols, folder);
}

// Every kind of value, columns past Z, header rows, a gap and rows out of the range.
const std::string every_kind =
    R"(<row r="2"><c r="A2" t="inlineStr"><is><t>kop</t></is></c></row>)"
    R"(<row r="4"><c r="A4"><v>85010112345</v></c><c r="B4" t="inlineStr"><is><t>Peeters &amp; zn</t></is></c>)"
    R"(<c r="C4" t="inlineStr"><is><t></t></is></c><c r="D4"><v>-0.0</v></c><c r="E4"><v>1e308</v></c>)"
    R"(<c r="F4" t="b"><v>1</v></c><c r="G4" t="b"><v>0</v></c><c r="H4" s="1"><v>31048</v></c>)"
    R"(<c r="I4" s="2"><v>44931.5445037037037</v></c><c r="J4" t="d"><v>2023-01-05</v></c><c r="K4" s="1"/>)"
    R"(<c r="L4"><v>-9223372036854775808</v></c><c r="Y4"><v>25</v></c><c r="Z4"><v>26</v></c><c r="AA4"><v>27</v></c></row>)"
    R"(<row r="7"><c r="S7"><v>32500.55</v></c><c r="T7" t="inlineStr"><is><t>)" + std::string(70000, 'x') +
    R"(</t></is></c></row>)";

TEST_F(SheetCopyTest, RowsReadBackAsTheSheetGivesThem) {
    const xlsx::Workbook workbook = open(every_kind);
    input::ReadThrough read = make_copy(workbook, folder);
    ASSERT_FALSE(read.error) << read.error;
    std::optional<input::SheetCopy>& copy = read.copy;
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(fs::exists(copy->path()));

    const std::vector<input::FicheRow> from_sheet = fiche_rows(workbook, nullptr);
    const std::vector<input::FicheRow> from_copy = fiche_rows(workbook, &*copy);
    ASSERT_EQ(from_sheet.size(), 4u);  // rows 4 to 7: the gap comes out as empty rows
    ASSERT_EQ(from_copy.size(), from_sheet.size());
    for (std::size_t r = 0; r < from_sheet.size(); ++r) {
        EXPECT_EQ(from_copy[r].rijnr, from_sheet[r].rijnr);
        for (std::size_t c = 0; c < input::maxcols; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << from_sheet[r].rijnr << " column " << c);
            EXPECT_EQ(from_copy[r].values[c], from_sheet[r].values[c]);
            // -0.0 equals 0.0: the sign must come back too.
            if (const auto* d = std::get_if<double>(&from_sheet[r].values[c])) {
                EXPECT_EQ(std::signbit(*d), std::signbit(std::get<double>(from_copy[r].values[c])));
            }
        }
    }
    const fs::path file = copy->path();
    copy.reset();
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SheetCopyTest, DamagedSheetGivesItsErrorAndLeavesNoFile) {
    const xlsx::Workbook workbook = open(R"(<row r="4"><c r="A4"><v>1</v></c></row><row r="5"><c r="A5"><v>x</v></c></row>)");
    const input::ReadThrough read = make_copy(workbook, folder);
    EXPECT_EQ(read.error.damage, xlsx::Damage::bad_number) << read.error;
    EXPECT_FALSE(read.copy.has_value());
    EXPECT_EQ(listing(folder), std::vector<std::string>{"werkmap.xlsx"});
}

TEST_F(SheetCopyTest, FolderWithoutRoomGivesNoCopyButStillReadsTheSheet) {
    const xlsx::Workbook good = open(every_kind);
    // A folder that is not there takes no file, whoever runs the test.
    const input::ReadThrough read = make_copy(good, folder / "weg");
    EXPECT_FALSE(read.error) << read.error;
    EXPECT_FALSE(read.copy.has_value());
    EXPECT_EQ(fiche_rows(good, nullptr).size(), 4u);

    // And a damaged sheet is still found out without a copy.
    const xlsx::Workbook damaged =
        open(R"(<row r="4"><c r="A4"><v>1</v></c></row><row r="5"><c r="A5"><v>x</v></c></row>)", "beschadigd.xlsx");
    const input::ReadThrough read_damaged = make_copy(damaged, folder / "weg");
    EXPECT_EQ(read_damaged.error.damage, xlsx::Damage::bad_number) << read_damaged.error;
}

TEST_F(SheetCopyTest, CopyThatCannotBeReadBackGivesItsOwnError) {
    const xlsx::Workbook workbook = open(every_kind);
    enum class Harm { removed, last_row_cut, bytes_after_last_row };
    struct Case {
        const char* label;
        Harm harm;
        input::CopyFault fault;
        bool names_file;
    };
    const Case cases[] = {
        {"removed before it is read", Harm::removed, input::CopyFault::unreadable, true},
        {"last row cut off", Harm::last_row_cut, input::CopyFault::incomplete, false},
        // Too few bytes even for a row's byte count.
        {"stray bytes after the last row", Harm::bytes_after_last_row, input::CopyFault::incomplete, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        input::ReadThrough read = make_copy(workbook, folder);
        ASSERT_TRUE(read.copy.has_value()) << read.error;
        const fs::path file = read.copy->path();
        switch (c.harm) {
            case Harm::removed: fs::remove(file); break;
            case Harm::last_row_cut: fs::resize_file(file, fs::file_size(file) - 1); break;
            case Harm::bytes_after_last_row: std::ofstream(file, std::ios::binary | std::ios::app) << "xy"; break;
        }
        const input::ReadError expected{.copy = {.fault = c.fault, .file = c.names_file ? file : fs::path()}};
        input::ReadError error;
        auto rows = input::FicheRows::open(workbook, input::maxcols, error, &*read.copy);
        if (rows) {
            input::FicheRow row;
            while (rows->next(row)) {
            }
            error = rows->error();
        }
        EXPECT_EQ(rows.has_value(), c.fault != input::CopyFault::unreadable);
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
