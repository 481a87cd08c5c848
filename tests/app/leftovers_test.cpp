// Which names the sweep at the start of a run takes for temporary files of ours: every one
// a run makes, and never a clerk's file nor another program's.
#include "app/leftovers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/paths.h"
#include "files/files.h"
#include "input/fiche_row.h"
#include "input/sheet_copy.h"
#include "output/safe_file.h"
#include "output/writer.h"
#include "tests/support/example_workbook.h"
#include "tests/support/sheet_rows.h"
#include "tests/support/temp_folder.h"
#include "xlsx/append_rows.h"
#include "xlsx/workbook.h"

namespace fs = std::filesystem;

namespace {

TEST(Leftovers, OnlyNamesThisProgramGivesAreOurs) {
    struct Case {
        const char* name;
        bool ours;
    };
    const Case cases[] = {
        {"~fiche28110-werkboek-0123456789abcdef.tmp.a1B2c3", true},  // an earlier version's zip library
        {".lonen.xml.0123456789abcdef.tmp", true},
        {".Lönen été.xml.0123456789abcdef.tmp", true},
        {"lonen.xml", false},
        {"lonen_GEN_PRINT.xlsx", false},
        {"Fische28110_ERROR.txt", false},
        {"~$lonen.xlsx", false},  // Excel's mark of an open workbook
        {"~fiche28110-0123456789abcdef.tmp", false},
        {"~fiche28110-anders-0123456789abcdef.tmp", false},  // no kind the run makes
        {"~fiche28110-fiches-0123456789ABCDEF.tmp", false},
        {"~fiche28110-fiches-0123456789abcde.tmp", false},
        {"~fiche28110-fiches-0123456789abcdef.txt", false},
        {"~fiche28110-werkboek-0123456789abcdef.tmp.a1B2c", false},
        {".lonen.txt.0123456789abcdef.tmp", false},
        {".xml.0123456789abcdef.tmp", false},
        {"lonen.xml.0123456789abcdef.tmp", false},
        {".lonen.xml.0123456789abcdef.tmp.bak", false},
    };
    for (const Case& c : cases) EXPECT_EQ(app::temporary_name(c.name), c.ours) << c.name;
}

// Each kind made for real, as the run makes it, in one folder. Linux gives the scratch files
// no name there; the name each would have had is what Windows shows, and a power cut there
// leaves behind.
TEST(Leftovers, EveryTemporaryFileARunMakesIsOurs) {
    const fixture::TempFolder temp("leftovers-made");
    const fs::path& folder = temp.path();
    const fs::path input = folder / "lonen.xlsx";
    const fs::path print_template = folder / "28110_GEN_PRINT.xlsx";
    fixture::write_workbook(input, fixture::worked_example());
    fixture::write_print_template(print_template);

    xlsx::Error error;
    const std::optional<xlsx::Workbook> workbook = xlsx::Workbook::open(input, error);
    ASSERT_TRUE(workbook) << error;
    const input::ReadThrough fiche =
        input::SheetCopy::make(*workbook, input::fiche_sheet_index, input::first_data_row, input::maxcols, folder,
                               app::scratch::fiche_copy.prefix, true);
    ASSERT_TRUE(fiche.copy) << fiche.error;

    const xlsx::TemporaryNames print_names{.rows_prefix = app::scratch::print_rows.prefix,
                                           .package_prefix = app::scratch::print_workbook.prefix};
    std::optional<xlsx::RowAppender> print = xlsx::RowAppender::open(print_template, folder, print_names, error);
    ASSERT_TRUE(print) << error;
    ASSERT_TRUE(print->append(std::vector<xlsx::CellValue>{std::string("Peeters")}));
    ASSERT_TRUE(print->pack(folder / "lonen_GEN_PRINT.xlsx", error)) << error;

    // The declaration of each format, as the run names it.
    std::vector<output::SafeFile> declarations;
    for (const output::Writer* writer : output::writers()) {
        std::optional<output::SafeFile> declaration =
            output::SafeFile::create(app::declaration_path_of(input, *writer));
        ASSERT_TRUE(declaration) << writer->suffix;
        declarations.push_back(std::move(*declaration));
    }

    struct Made {
        std::string what;
        fs::path name;
    };
    std::vector<Made> named = {
        {std::string(app::scratch::fiche_copy.holds), fiche.copy->file().file_name()},
        {std::string(app::scratch::print_rows.holds), print->spool_name()},
    };
    for (const output::SafeFile& declaration : declarations)
        named.push_back({"the declaration, being written", declaration.temp_path().filename()});
    // The folder's new names: the package only shows there.
    std::vector<Made> made = named;
    std::vector<fs::path> unnamed;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path name = entry.path().filename();
        if (name == input.filename() || name == print_template.filename()) continue;
        made.push_back({"a file in the folder", name});
        if (std::ranges::none_of(named, [&](const Made& m) { return m.name == name; })) unnamed.push_back(name);
    }
    EXPECT_EQ(unnamed.size(), 1u) << "beside the files named above, only " << app::scratch::print_workbook.holds;

    for (const Made& m : made) {
        const std::string name = files::text(m.name);
        EXPECT_TRUE(app::temporary_name(name)) << m.what << " is named \"" << name << "\", which the sweep leaves";
    }
}

}  // namespace
