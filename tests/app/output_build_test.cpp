// The build of the outputs and its tasks, driven directly: a failure on a print batch's
// thread or on the build's thread reaches finish(); a stop before the first line, in the
// first batch or in a later one, ends the lines there. Each leaves the folder as it was and
// joins.
#include "app/output_build.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <future>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>

#include "app/leftovers.h"
#include "app/speed_paths.h"
#include "examples/worked_example.h"
#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "input/sheet_copy.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/sheet_rows.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"
#include "xlsx/workbook.h"

namespace app {
// How a build ended, by name in a failure message.
void PrintTo(BuiltOutputs::Stop stop, std::ostream* out) {
    constexpr const char* names[] = {"none", "stopped", "not_created", "unreadable"};
    *out << names[static_cast<int>(stop)];
}
}  // namespace app

namespace {

namespace fs = std::filesystem;

// A cell in rows 4 and 3003 of the fiche sheet: the rows between come out empty, so the
// build makes 3,000 records and lines, three batches of print lines. The build does not
// care whether a row would pass its checks.
constexpr std::size_t sheet_rows = 3000;

// Where the print lines go in these tests: it counts them, waits at the first until the
// test lets it go on (by then the build exists and, if the test wants, is stopped), and
// stops the build or throws at a given line.
struct Sink {
    std::promise<void> go;
    std::shared_future<void> going = go.get_future().share();
    std::atomic<std::size_t> lines = 0;
    std::size_t stop_at = 0;   // 0: never
    std::size_t throw_at = 0;  // 0: never
    app::OutputBuild* build = nullptr;

    void line(std::span<const input::CellValue>) {
        const std::size_t n = ++lines;
        if (n == 1) going.wait();
        if (n == throw_at) throw std::runtime_error("the print sheet is full");
        if (n == stop_at) build->stop();
    }
};

class OutputBuildThreads : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path path = folder / "werkmap.xlsx";
        fixture::write_zip(path, fixture::workbook_parts(
                                     {"", R"(<row r="4"><c r="A4" t="inlineStr"><is><t>x</t></is></c></row>)"
                                          R"(<row r="3003"><c r="A3003" t="inlineStr"><is><t>x</t></is></c></row>)"}));
        xlsx::Error error;
        workbook = xlsx::Workbook::open(path, error);
        ASSERT_TRUE(workbook.has_value()) << error;
        fiche.emplace(input::SheetCopy::make(*workbook, input::fiche_sheet_index, input::first_data_row,
                                             year.schema_28110.size(), folder, app::scratch::fiche_copy.prefix,
                                             true));
        ASSERT_FALSE(fiche->error) << fiche->error;
        ASSERT_TRUE(fiche->copy.has_value()) << "without a copy there is no thread";
        before = fixture::snapshot(folder);
    }

    // Starts a build in `build` that sends its lines to `sink`.
    void start(std::optional<app::OutputBuild>& build, Sink& sink, bool outputs, bool print) {
        build.emplace(*workbook, &*fiche->copy, year, general, folder / "lonen.xml",
                      [&sink](std::span<const input::CellValue> line) { sink.line(line); },
                      app::SpeedPaths{.outputs = outputs, .print = print});
        sink.build = &*build;
    }

    const fixture::TempFolder temp{"output_build"};
    const fs::path folder = temp.path();
    const fields::IncomeYear& year = fields::income_year(2023);
    const input::GeneralData general = examples::worked_general();
    std::optional<xlsx::Workbook> workbook;
    std::optional<input::ReadThrough> fiche;
    fixture::FolderSnapshot before;
};

struct Threads {
    const char* name;
    bool outputs, print;
};

constexpr Threads every_choice[] = {
    {"both threads", true, true},
    {"the print lines on the build's thread", true, false},
    {"the build on the caller's thread", false, true},
    {"one thread", false, false},
};

TEST_F(OutputBuildThreads, AWholeBuildPrintsEveryRow) {
    for (const Threads& t : every_choice) {
        SCOPED_TRACE(t.name);
        Sink sink;
        {
            std::optional<app::OutputBuild> build;
            start(build, sink, t.outputs, t.print);
            sink.go.set_value();
            app::BuiltOutputs built = build->finish({});
            EXPECT_EQ(built.stop, app::BuiltOutputs::Stop::none);
            EXPECT_TRUE(built.declaration.has_value()) << "no declaration";
        }
        EXPECT_EQ(sink.lines, sheet_rows);
        EXPECT_EQ(fixture::snapshot(folder), before) << "the declaration was not committed: nothing is left";
    }
}

// A failure on whichever thread the lines or the build are on is thrown again by finish():
// one that the build meets when it hands on the next batch, and one in the last batch,
// which the build joins at its end.
TEST_F(OutputBuildThreads, AFailureOnEitherThreadReachesFinish) {
    for (const Threads& t : every_choice) {
        for (const std::size_t throw_at : {std::size_t{300}, sheet_rows - 10}) {
            SCOPED_TRACE(std::string(t.name) + ", a failure at line " + std::to_string(throw_at));
            Sink sink;
            sink.throw_at = throw_at;
            {
                std::optional<app::OutputBuild> build;
                start(build, sink, t.outputs, t.print);
                sink.go.set_value();
                try {
                    (void)build->finish({});
                    ADD_FAILURE() << "finish() did not throw what the print sheet threw";
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "the print sheet is full");
                }
            }
            EXPECT_EQ(sink.lines, throw_at) << "no line after the failure";
            EXPECT_EQ(fixture::snapshot(folder), before) << "a temporary file was left";
        }
    }
}

// A stop ends the lines at once: before the first line is done, or within a batch; finish()
// then keeps nothing, and the folder is as it was.
TEST_F(OutputBuildThreads, AStopEndsTheLinesWhereItComes) {
    const struct {
        const char* name;
        Threads threads;
        std::size_t stop_at;  // the line whose sink stops the build; 0: the test stops it first
        std::size_t lines;    // the lines the sink sees (at most, for a stop before the first)
    } cases[] = {
        {"before the first row, without a thread", {"", false, false}, 0, 0},
        {"before the first line, both threads", {"", true, true}, 0, 1},
        {"before the first line, the lines on the build's thread", {"", true, false}, 0, 1},
        {"within the first batch, both threads", {"", true, true}, 100, 100},
        {"within the first batch, the lines on the build's thread", {"", true, false}, 100, 100},
        {"within a later batch, the build on the caller's thread", {"", false, true}, 2000, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sink sink;
        sink.stop_at = c.stop_at;
        {
            std::optional<app::OutputBuild> build;
            start(build, sink, c.threads.outputs, c.threads.print);
            if (c.stop_at == 0) build->stop();
            sink.go.set_value();
            app::BuiltOutputs built = build->finish({});
            EXPECT_EQ(built.stop, app::BuiltOutputs::Stop::stopped);
            EXPECT_FALSE(built.declaration.has_value()) << "a stopped build kept its declaration";
        }
        // Stopped before the first line, the build may or may not have handed one over.
        if (c.stop_at == 0) EXPECT_LE(sink.lines, c.lines);
        else EXPECT_EQ(sink.lines, c.lines);
        EXPECT_EQ(fixture::snapshot(folder), before) << "a temporary file was left";
    }
}

}  // namespace
