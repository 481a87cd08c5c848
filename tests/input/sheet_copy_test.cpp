// The compact copy of the fiche sheet: the rows read back from it are the rows the sheet
// gives, value for value; a damaged sheet gives its error and leaves no file; a folder
// that takes no file gives no copy, and the rows then come from the sheet itself; a copy
// that was harmed gives an error of its own; the copy leaves no name behind.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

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
    return input::SheetCopy::make(workbook, input::fiche_sheet_index, input::first_data_row, input::maxcols, folder,
                                  "~proef-fiches-", true);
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
    // No name another program could open or a kill could leave behind: on Windows only
    // while the copy is open, elsewhere none at all.
#ifdef _WIN32
    EXPECT_EQ(listing(folder).size(), 2u);
#else
    EXPECT_EQ(listing(folder), std::vector<std::string>{"werkmap.xlsx"});
#endif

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
    copy.reset();
    EXPECT_EQ(listing(folder), std::vector<std::string>{"werkmap.xlsx"});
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

// The copy has no name to harm it by, so it is harmed through its own file.
TEST_F(SheetCopyTest, CopyCutShortOrLengthenedGivesItsOwnError) {
    const xlsx::Workbook workbook = open(every_kind);
    enum class Harm { last_row_cut, bytes_after_last_row };
    struct Case {
        const char* label;
        Harm harm;
    };
    const Case cases[] = {
        {"last row cut off", Harm::last_row_cut},
        // Too few bytes even for a row's byte count.
        {"stray bytes after the last row", Harm::bytes_after_last_row},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        input::ReadThrough read = make_copy(workbook, folder);
        ASSERT_TRUE(read.copy.has_value()) << read.error;
        std::FILE* file = read.copy->file().file();
        ASSERT_EQ(std::fseek(file, 0, SEEK_END), 0);
        const long size = std::ftell(file);
        switch (c.harm) {
            case Harm::last_row_cut:
#ifdef _WIN32
                ASSERT_EQ(_chsize_s(_fileno(file), size - 1), 0);
#else
                ASSERT_EQ(ftruncate(fileno(file), size - 1), 0);
#endif
                break;
            case Harm::bytes_after_last_row:
                ASSERT_EQ(std::fwrite("xy", 1, 2, file), 2u);
                ASSERT_EQ(std::fflush(file), 0);
                break;
        }
        const input::ReadError expected{.copy = {.fault = input::CopyFault::incomplete}};
        input::ReadError error;
        auto rows = input::FicheRows::open(workbook, input::maxcols, error, &*read.copy);
        ASSERT_TRUE(rows.has_value()) << error;
        input::FicheRow row;
        while (rows->next(row)) {
        }
        EXPECT_EQ(rows->error(), expected);
    }
}

}  // namespace
