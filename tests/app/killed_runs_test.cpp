// A run ended outright at any moment (a kill, the task manager's "End task", a crash, a
// power cut) leaves each output as it was or whole and new, never anything between, and
// the next run in the folder leaves no temporary file of ours behind. The kills fall in
// named steps of a run, each known from outside by the files the folder shows, and each
// step must be hit. A second run started on the folder while the first is writing takes
// none of the first's files away, and both finish with whole outputs. The command runs as
// a process of its own, ended with SIGKILL (TerminateProcess on Windows).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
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

// Enough rows that a run lasts a good part of a second, so that each of its steps is long
// enough for a kill to fall in it.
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

bool scratch_kind(const std::string& name) {
    return std::ranges::any_of(app::scratch::kinds,
                               [&](const app::ScratchKind& kind) { return name.starts_with(kind.prefix); });
}

// The scratch files among them: the compact copy of the fiche sheet and the print rows'
// spool, which must not outlive their run by a moment.
std::vector<std::string> scratch_in(const fs::path& folder) {
    std::vector<std::string> names = temporaries_in(folder);
    std::erase_if(names, [](const std::string& name) {
        return !name.starts_with(app::scratch::fiche_copy.prefix) && !name.starts_with(app::scratch::print_rows.prefix);
    });
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + " ";
    return text.empty() ? "none" : text;
}

// Which of a run's two outputs have a temporary file in the folder, among the names that
// were not there before the run started (a killed run before it may have left some).
struct Writing {
    bool declaration = false;
    bool print = false;
};

Writing writing_in(const fs::path& folder, const std::vector<std::string>& before) {
    Writing writing;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!app::temporary_name(name) || std::ranges::find(before, name) != before.end()) continue;
        if (name.starts_with(app::scratch::print_workbook.prefix))
            writing.print = true;
        else if (!scratch_kind(name))
            writing.declaration = true;
    }
    return writing;
}

// What a killed run left: which temporary files of its own, which outputs new.
struct Left {
    bool declaration_temporary = false;
    bool print_temporary = false;
    bool new_declaration = false;
    bool new_print = false;
    bool operator==(const Left&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Left& left) {
    return out << "{declaration's temporary " << (left.declaration_temporary ? "left" : "none") << ", print workbook's "
               << (left.print_temporary ? "left" : "none") << ", declaration " << (left.new_declaration ? "new" : "old")
               << ", print workbook " << (left.new_print ? "new" : "old") << "}";
}

// The steps of a run that a kill must fall in, each known from outside by what the folder
// shows: while the run is in it, and after the kill. The run writes the declaration's
// temporary file beside the checks, packs the print workbook into its own, commits the
// declaration (flushed to the disk and renamed into place) and only then the print workbook.
struct Step {
    const char* name;
    // Killed once the folder shows this; with none, after `share` of the time a run takes to
    // make its first temporary file.
    bool (*kill_when)(const Writing&);
    double share;
    Left left;
};

const Step steps[] = {
    {"reading the workbook, before any output is touched", nullptr, 0.3, {}},
    {"reading the workbook, later", nullptr, 0.7, {}},
    {"writing the declaration", [](const Writing& w) { return w.declaration; }, 0, {.declaration_temporary = true}},
    {"packing the print workbook before the commits",
     [](const Writing& w) { return w.declaration && w.print; }, 0,
     {.declaration_temporary = true, .print_temporary = true}},
    {"between the commits: the declaration in place, the print workbook not yet",
     [](const Writing& w) { return !w.declaration && w.print; }, 0,
     {.print_temporary = true, .new_declaration = true}},
};

// Runs a step may take before a kill falls in it: the windows are short, and the machine
// may be busy.
constexpr int tries = 10;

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

// Waits until the folder shows `ready` of a run started after `before` was listed, or the
// run ends, or a minute passes.
void wait_for(const fs::path& folder, const std::vector<std::string>& before, fixture::StartedProgram& run,
              bool (*ready)(const Writing&)) {
    const Clock::time_point give_up = Clock::now() + std::chrono::minutes(1);
    while (!ready(writing_in(folder, before)) && !run.ended() && Clock::now() < give_up) std::this_thread::yield();
}

void put_back(const fs::path& folder, const Outputs& outputs) {
    fixture::write_file(folder / xml_name, outputs.xml);
    fixture::write_file(folder / print_name, outputs.print);
}

TEST(KilledRuns, LeaveEachOutputOldOrWholeAndTheNextRunSweepsUp) {
    // The new outputs, and how long a run takes to make its first temporary file: the
    // kills while it reads are placed by that time.
    const fixture::TempFolder whole_owner("killed-whole");
    prepare(whole_owner.path(), many_rows, "Nieuw");
    Clock::duration reading{};
    {
        const Clock::time_point start = Clock::now();
        fixture::StartedProgram run(fixture::convert_program(), whole_owner.file(input_name));
        ASSERT_TRUE(run.started()) << fixture::convert_program();
        wait_for(whole_owner.path(), {}, run, [](const Writing& w) { return w.declaration || w.print; });
        reading = Clock::now() - start;
        ASSERT_EQ(run.wait(), 0);
    }
    const Outputs fresh = outputs_in(whole_owner.path());

    const fixture::TempFolder folder_owner("killed");
    const fs::path& folder = folder_owner.path();
    prepare(folder, 4, "Oud");
    ASSERT_EQ(run_to_end(folder), 0);
    const Outputs old = outputs_in(folder);
    ASSERT_NE(old.xml, fresh.xml);
    ASSERT_NE(old.print, fresh.print);
    fixture::write_workbook(folder / input_name, rows_of_the_example(many_rows, "Nieuw"));

    int left_by_kills = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::vector<Left> fell;
        auto delay = std::chrono::duration_cast<Clock::duration>(reading * step.share);
        for (int attempt = 0; attempt < tries && (fell.empty() || fell.back() != step.left); ++attempt) {
            // Each kill starts from the old outputs, so that what it left shows where it fell.
            put_back(folder, old);
            const std::vector<std::string> before = temporaries_in(folder);
            fixture::StartedProgram run(fixture::convert_program(), folder / input_name);
            ASSERT_TRUE(run.started()) << fixture::convert_program();
            if (step.kill_when)
                wait_for(folder, before, run, step.kill_when);
            else
                std::this_thread::sleep_for(delay);
            run.kill();
            run.wait();

            const Outputs now = outputs_in(folder);
            EXPECT_TRUE(now.xml == old.xml || now.xml == fresh.xml)
                << "the declaration is neither the old one nor the new one (" << now.xml.size() << " bytes)";
            EXPECT_TRUE(now.print == old.print || now.print == fresh.print)
                << "the print workbook is neither the old one nor the new one (" << now.print.size() << " bytes)";
            EXPECT_FALSE(fs::exists(folder / report_name));
            EXPECT_EQ(scratch_in(folder), std::vector<std::string>{}) << "outlived the killed run";
            const Writing writing = writing_in(folder, before);
            fell.push_back({writing.declaration, writing.print, now.xml == fresh.xml, now.print == fresh.print});
            // A run that got as far as writing had swept what the kill before it left.
            if (fell.back() == step.left && step.kill_when) {
                for (const std::string& name : before)
                    EXPECT_FALSE(fs::exists(folder / name)) << name << " was left by a kill and not swept";
            }
            left_by_kills += static_cast<int>(temporaries_in(folder).size());
            // A kill by the clock that came too late (this run read quicker than the one
            // timed) comes earlier the next time.
            delay /= 2;
        }
        if (fell.back() != step.left) {
            testing::Message seen;
            for (const Left& left : fell) seen << "\n  " << left;
            ADD_FAILURE() << "no kill fell in this step, which leaves " << step.left << ", in " << tries
                          << " runs; they left:" << seen;
        }
    }

    ASSERT_EQ(run_to_end(folder), 0);
    EXPECT_TRUE(outputs_in(folder).xml == fresh.xml);
    EXPECT_TRUE(outputs_in(folder).print == fresh.print);
    EXPECT_GT(left_by_kills, 0) << "no kill left a temporary file for the next run to sweep";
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
