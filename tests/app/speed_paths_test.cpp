// Every path the program takes only for speed against its plain twin: the same workbook
// converted once as it is and once with the paths a FICHE28110_PLAIN value names left
// (app::speed_paths_from, handed to the command as the program hands it), each run in a
// fresh folder with the debug log on, must leave the same files with the same bytes and
// say the same things (boxes, stdout, stderr, the log's lines).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/headless.h"
#include "app/paths.h"
#include "app/speed_paths.h"
#include "files/files.h"
#include "input/fiche_row.h"
#include "settings/debug_log.h"
#include "tests/support/example_workbook.h"
#include "tests/support/no_new_threads.h"
#include "tests/support/recording_seams.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

// ---- the workbooks ------------------------------------------------------------------------

constexpr int column(std::size_t pos) { return static_cast<int>(pos) + 1; }

// `count` fiche rows from row 4 on, the worked example's two employees by turns, each
// with a name, address and pay of its own, so that the shared strings and the totals grow
// with the rows.
fixture::WorkbookSpec rows_of_the_example(int count) {
    const fixture::WorkbookSpec example = fixture::worked_example();
    fixture::WorkbookSpec spec;
    spec.general = example.general;
    for (int i = 0; i < count; ++i) {
        const int row = 4 + i;
        for (const auto& [at, value] : example.fiches)
            if (at.first == 4 + i % 2) spec.fiches[{row, at.second}] = value;
        const std::string n = std::to_string(row);
        spec.fiches[{row, column(input::pos_f2013_naam)}] = "Naam " + n;
        spec.fiches[{row, column(input::pos_f2015_adres)}] = "Molenstraat " + n;
        spec.fiches[{row, column(input::pos_f10_2060_gewonebezoldiginge)}] = 20000.0 + (row % 997) + (row % 89) / 100.0;
    }
    return spec;
}

// Errors in one of 1,000 rows. In the last, every row is read (and the outputs built
// beside the checks nearly to the end) before the run stops; in the first, the outputs
// are given up before they take a row.
fixture::WorkbookSpec errors_in_row(int index) {
    fixture::WorkbookSpec spec = rows_of_the_example(1000);
    const int row = 4 + index;
    spec.fiches[{row, column(input::pos_f2013_naam)}] = std::monostate{};
    spec.fiches[{row, column(input::pos_f10_2060_gewonebezoldiginge)}] = std::string("veel");
    return spec;
}

struct Workbook {
    const char* name;
    std::function<fixture::WorkbookSpec()> make;
    int status;  // the run's exit status
    // With the debug log on: a few lines per cell, about 4 KB a row, which would make the
    // 10,000 rows ten times slower (and slower still in the sanitizer build); the smaller
    // workbooks give every kind of line, the errors' too.
    bool log;
};

const Workbook workbooks[] = {
    {"worked_example", [] { return fixture::worked_example(); }, app::exit_converted, true},
    {"errors_in_first_row", [] { return errors_in_row(0); }, app::exit_input_errors, false},
    {"errors_in_last_row", [] { return errors_in_row(999); }, app::exit_input_errors, true},
    // With the log open the run keeps to one thread, so the same without it.
    {"errors_in_last_row_unlogged", [] { return errors_in_row(999); }, app::exit_input_errors, false},
    {"rows_10000", [] { return rows_of_the_example(10000); }, app::exit_converted, false},
};

const char* const plain_values[] = {"scanner", "copy", "outputs", "print", "scanner,copy,outputs,print"};

// The workbook's bytes and the print template's, made once for the runs that compare.
struct Inputs {
    std::string workbook, print_template;
};

Inputs inputs_of(const Workbook& book) {
    const fixture::TempFolder made("speed_paths_input");
    fixture::write_workbook(made.file("lonen.xlsx"), book.make());
    fixture::write_print_template(made.file("print.xlsx"));
    return {fixture::read_file(made.file("lonen.xlsx")), fixture::read_file(made.file("print.xlsx"))};
}

// ---- one run and what it leaves -------------------------------------------------------------

struct RunResult {
    int status = -1;
    std::map<std::string, std::string> files;  // every file the run left beside the input: name, bytes
    std::string out, err;
    std::vector<std::string> boxes;
};

void replace_all(std::string& text, const std::string& from, std::string_view to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Converts the workbook in a fresh folder with the print template, and with a settings
// file that opens the debug log if asked. The folder's name, which differs between runs,
// is shown as "<map>" wherever the run wrote it.
RunResult convert_in_fresh_folder(const Inputs& inputs, bool with_log, const app::SpeedPaths& speed) {
    const fixture::TempFolder temp("speed_paths");
    const fs::path dir = temp.path();
    const fs::path input = dir / "lonen.xlsx";
    fixture::write_file(input, inputs.workbook);
    fixture::write_file(dir / "28110_GEN_PRINT.xlsx", inputs.print_template);
    if (with_log) fixture::write_file(dir / app::settings_file_name, "[LOGLEVEL]\nlevel = DEBUG\n");

    const fs::path previous_cwd = fs::current_path();
    RunResult result;
    fixture::RecordingSeams recorder;
    std::ostringstream out, err;
    settings::close_debug_log();
    const std::vector<fs::path> args{input};
    result.status = app::convert_command(args, recorder.seams(), speed, out, err);
    settings::close_debug_log();
    fs::current_path(previous_cwd);

    const std::vector<std::string> folder_texts{files::text(dir), files::generic_text(dir)};
    const auto anonymous = [&](std::string text) {
        for (const std::string& folder : folder_texts) replace_all(text, folder, "<map>");
        return text;
    };
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = files::text(entry.path().filename());
        if (name == "lonen.xlsx" || name == "28110_GEN_PRINT.xlsx" || name == app::settings_file_name) continue;
        std::string bytes = fixture::read_file(entry.path());
        if (name == app::log_file_name) bytes = anonymous(bytes);
        result.files[name] = bytes;
    }
    result.out = anonymous(out.str());
    result.err = anonymous(err.str());
    for (const std::string& box : recorder.boxes) result.boxes.push_back(anonymous(box));
    return result;
}

std::string names(const std::map<std::string, std::string>& files) {
    std::string list;
    for (const auto& [name, bytes] : files) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Where two texts part: the first differing byte, with a little of each around it.
std::string first_difference(const std::string& a, const std::string& b) {
    const auto at = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const auto around = [at](const std::string& text) {
        const std::size_t from = at < 40 ? 0 : at - 40;
        std::string piece = text.substr(from, 80);
        for (char& c : piece)
            if (c < 0x20 || c > 0x7E) c = '.';  // one line, and a zip's bytes shown as dots
        return piece;
    };
    return "first difference at byte " + std::to_string(at) + " (sizes " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ")\n  as it is: ..." + around(a) + "...\n  plain:    ..." + around(b) + "...";
}

void expect_same(std::string_view what, const std::string& fast, const std::string& plain) {
    if (fast != plain) ADD_FAILURE() << what << ": " << first_difference(fast, plain);
}

// The run as it is (`fast`) against its twin: the same status, files, output and boxes.
void expect_same_run(const Workbook& book, const RunResult& fast, const RunResult& slow) {
    // The run as it is must end as this workbook ends, or the comparison holds nothing.
    ASSERT_EQ(fast.status, book.status) << fast.err << names(fast.files);
    EXPECT_EQ(slow.status, fast.status) << slow.err;
    EXPECT_EQ(fast.files.contains(std::string(app::log_file_name)), book.log) << names(fast.files);
    for (const auto& [name, bytes] : fast.files) EXPECT_NE(name.rfind('~', 0), 0u) << "a temporary left: " << name;
    EXPECT_EQ(names(slow.files), names(fast.files)) << "the files left in the folder";
    for (const auto& [name, bytes] : fast.files) {
        const auto other = slow.files.find(name);
        if (other != slow.files.end()) expect_same(name, bytes, other->second);
    }
    expect_same("stdout", fast.out, slow.out);
    expect_same("stderr", fast.err, slow.err);
    EXPECT_EQ(slow.boxes, fast.boxes);
}

// ---- the names ------------------------------------------------------------------------------

// Each name leaves its own path and no other, so that every case below holds the path it
// names against its twin; a name of no path leaves none.
TEST(SpeedPathNames, EachNameLeavesItsOwnPath) {
    const auto left = [](std::string_view plain) {
        const app::SpeedPaths paths = app::speed_paths_from(plain);
        return std::vector<bool>{!paths.scanner, !paths.copy, !paths.outputs, !paths.print};
    };
    EXPECT_EQ(left(""), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(left("scanner"), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(left("copy"), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(left("outputs"), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(left("print"), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(left("scanner,copy,outputs,print"), (std::vector<bool>{true, true, true, true}));
    // A name of a path that went (the flush's thread) leaves nothing.
    EXPECT_EQ(left("threads,scan,copy,flush,"), (std::vector<bool>{false, true, false, false}));
}

// ---- the table ------------------------------------------------------------------------------

using Case = std::tuple<std::size_t, std::size_t>;  // indexes into workbooks and plain_values

class SpeedPaths : public ::testing::TestWithParam<Case> {};

TEST_P(SpeedPaths, PlainPathsLeaveTheSameBytes) {
    const Workbook& book = workbooks[std::get<0>(GetParam())];
    const std::string plain = plain_values[std::get<1>(GetParam())];
    SCOPED_TRACE(std::string("workbook ") + book.name + ", " + app::plain_paths_variable + "=" + plain);

    const Inputs inputs = inputs_of(book);
    const RunResult fast = convert_in_fresh_folder(inputs, book.log, app::SpeedPaths{});
    const RunResult slow = convert_in_fresh_folder(inputs, book.log, app::speed_paths_from(plain));
    expect_same_run(book, fast, slow);
}

// A thread the system will not start leaves its work to the thread that asked for it: with
// every thread start refused, each workbook gives what it gives with all its threads.
TEST(SpeedPaths, RefusedThreadsLeaveTheSameBytes) {
    if (!fixture::NoNewThreads::available()) GTEST_SKIP() << "this C library cannot refuse thread starts";
    for (const Workbook& book : workbooks) {
        SCOPED_TRACE(std::string("workbook ") + book.name);
        const Inputs inputs = inputs_of(book);
        const RunResult threaded = convert_in_fresh_folder(inputs, book.log, app::SpeedPaths{});
        const fixture::NoNewThreads no_threads;
        expect_same_run(book, threaded, convert_in_fresh_folder(inputs, book.log, app::SpeedPaths{}));
    }
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string plain = plain_values[std::get<1>(info.param)];
    if (plain.find(',') != std::string::npos) plain = "all";
    return std::string(workbooks[std::get<0>(info.param)].name) + "_" + plain;
}

INSTANTIATE_TEST_SUITE_P(EachPathOff, SpeedPaths,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(workbooks)),
                                            ::testing::Range<std::size_t>(0, std::size(plain_values))),
                         case_name);

}  // namespace
