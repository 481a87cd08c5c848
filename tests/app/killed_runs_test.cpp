// A run ended outright at any moment (a kill, the task manager's "End task", a crash, a
// power cut) leaves each output as it was or whole and new, never anything between, and
// the next run in the folder leaves no temporary file of ours behind. A second run started
// on the folder while the first is writing takes none of the first's files away, and both
// finish with whole outputs. The command runs as a process of its own, ended with SIGKILL
// (TerminateProcess on Windows).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/leftovers.h"
#include "input/fiche_row.h"
#include "tests/support/example_workbook.h"
#include "tests/support/started_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr char input_name[] = "lonen.xlsx";
constexpr char xml_name[] = "lonen.xml";
constexpr char print_name[] = "lonen_GEN_PRINT.xlsx";
constexpr char report_name[] = "Fische28110_ERROR.txt";
constexpr char template_name[] = "28110_GEN_PRINT.xlsx";

// Enough rows that a run lasts a good part of a second, so that the kills spread over it
// fall in each of its steps: reading, checking, writing the declaration, the print workbook.
constexpr int many_rows = 12000;

constexpr int column(std::size_t pos) { return static_cast<int>(pos) + 1; }

// `count` fiche rows, the worked example's two employees by turns, named after `who`.
fixture::WorkbookSpec rows_of_the_example(int count, const std::string& who) {
    const fixture::WorkbookSpec example = fixture::worked_example();
    fixture::WorkbookSpec book;
    book.general = example.general;
    for (int i = 0; i < count; ++i) {
        const int row = 4 + i;
        for (const auto& [at, value] : example.fiches)
            if (at.first == 4 + i % 2) book.fiches[{row, at.second}] = value;
        book.fiches[{row, column(input::pos_f2013_naam)}] = who + " " + std::to_string(row);
    }
    return book;
}

struct Outputs {
    std::string xml;
    std::string print;
};

std::string bytes_or_missing(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec) ? fixture::read_file(path) : std::string("<missing>");
}

Outputs outputs_in(const fs::path& folder) {
    return {bytes_or_missing(folder / xml_name), bytes_or_missing(folder / print_name)};
}

// Every name in `folder` that is a temporary file of ours, or looks like one.
std::vector<std::string> temporaries_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (app::temporary_name(name) || name.starts_with("~fiche28110") || name.find(".tmp") != std::string::npos)
            names.push_back(name);
    }
    return names;
}

// The scratch files among them: the compact copy of the fiche sheet and the print rows'
// spool, which must not outlive their run by a moment.
std::vector<std::string> scratch_in(const fs::path& folder) {
    std::vector<std::string> names = temporaries_in(folder);
    std::erase_if(names, [](const std::string& name) {
        return !name.starts_with("~fiche28110-fiches-") && !name.starts_with("~fiche28110-rijen-");
    });
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text.empty() ? "none" : text;
}

// A folder with the print template and an input workbook of `rows` rows. The template is
// made once and copied: one made a second later carries another time, and so would the
// print workbooks made from it.
const fs::path& print_template() {
    static const fixture::TempFolder made("killed-template");
    static const fs::path path = [] {
        fixture::write_print_template(made.file(template_name));
        return made.file(template_name);
    }();
    return path;
}

void prepare(const fs::path& folder, int rows, const std::string& who) {
    fs::copy_file(print_template(), folder / template_name);
    fixture::write_workbook(folder / input_name, rows_of_the_example(rows, who));
}

int run_to_end(const fs::path& folder) {
    fixture::StartedProgram run(fixture::convert_program(), folder / input_name);
    EXPECT_TRUE(run.started()) << fixture::convert_program();
    return run.wait();
}

TEST(KilledRuns, LeaveEachOutputOldOrWholeAndTheNextRunSweepsUp) {
    // The new outputs, and how long a whole run takes here: the kills are spread over it.
    const fixture::TempFolder whole_owner("killed-whole");
    prepare(whole_owner.path(), many_rows, "Nieuw");
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(run_to_end(whole_owner.path()), 0);
    const Clock::duration run_time = Clock::now() - start;
    const Outputs fresh = outputs_in(whole_owner.path());

    const fixture::TempFolder folder_owner("killed");
    const fs::path& folder = folder_owner.path();
    prepare(folder, 4, "Oud");
    ASSERT_EQ(run_to_end(folder), 0);
    const Outputs old = outputs_in(folder);
    ASSERT_NE(old.xml, fresh.xml);
    ASSERT_NE(old.print, fresh.print);
    fixture::write_workbook(folder / input_name, rows_of_the_example(many_rows, "Nieuw"));

    constexpr int kills = 12;
    int left_by_kills = 0;
    for (int k = 1; k <= kills; ++k) {
        const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(run_time * k / (kills + 1));
        SCOPED_TRACE(testing::Message() << "killed after " << after.count() << " ms of a run of "
                                        << std::chrono::duration_cast<std::chrono::milliseconds>(run_time).count()
                                        << " ms");
        fixture::StartedProgram run(fixture::convert_program(), folder / input_name);
        ASSERT_TRUE(run.started()) << fixture::convert_program();
        std::this_thread::sleep_for(after);
        run.kill();
        run.wait();
        const Outputs now = outputs_in(folder);
        EXPECT_TRUE(now.xml == old.xml || now.xml == fresh.xml)
            << "the declaration is neither the old one nor the new one (" << now.xml.size() << " bytes)";
        EXPECT_TRUE(now.print == old.print || now.print == fresh.print)
            << "the print workbook is neither the old one nor the new one (" << now.print.size() << " bytes)";
        EXPECT_FALSE(fs::exists(folder / report_name));
        EXPECT_EQ(scratch_in(folder), std::vector<std::string>{}) << "outlived the killed run";
        left_by_kills += static_cast<int>(temporaries_in(folder).size());
    }

    ASSERT_EQ(run_to_end(folder), 0);
    EXPECT_TRUE(outputs_in(folder).xml == fresh.xml);
    EXPECT_TRUE(outputs_in(folder).print == fresh.print);
    EXPECT_EQ(temporaries_in(folder), std::vector<std::string>{})
        << "left after the next run; the kills had left " << left_by_kills << " temporary files";
}

TEST(SideBySideRuns, ASecondRunTakesNoneOfTheFirstRunsFilesAndBothFinish) {
    const fixture::TempFolder whole_owner("side-whole");
    prepare(whole_owner.path(), many_rows, "Nieuw");
    ASSERT_EQ(run_to_end(whole_owner.path()), 0);
    const Outputs fresh = outputs_in(whole_owner.path());

    const fixture::TempFolder folder_owner("side-by-side");
    const fs::path& folder = folder_owner.path();
    prepare(folder, many_rows, "Nieuw");
    fixture::StartedProgram first(fixture::convert_program(), folder / input_name);
    ASSERT_TRUE(first.started()) << fixture::convert_program();
    // The second starts once the first is writing an output (its temporary file is there).
    std::vector<std::string> writing;
    while (writing.empty() && !first.ended()) {
        writing = temporaries_in(folder);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(writing.empty()) << "the first run ended before a temporary file of its was seen";
    fixture::StartedProgram second(fixture::convert_program(), folder / input_name);
    ASSERT_TRUE(second.started());
    // Had the second removed a file the first was writing, the first could not put it in
    // place and would end with status 2.
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(first.wait(), 0) << "the first run was writing " << joined(writing) << "when the second started";
    EXPECT_TRUE(outputs_in(folder).xml == fresh.xml);
    EXPECT_TRUE(outputs_in(folder).print == fresh.print);
    EXPECT_EQ(temporaries_in(folder), std::vector<std::string>{});
}

}  // namespace
