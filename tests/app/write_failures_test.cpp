// Every file the run writes, against the ways a folder can refuse it: a folder in the
// way, a read-only folder, a read-only file, a full disk, and (on Windows) a file another
// program holds open without sharing, as Excel holds an open workbook. Each time the command ends
// with status 2, names the file, leaves the earlier files byte for byte as they were and
// leaves no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#endif
#include <string>
#include <vector>

#include "app/headless.h"
#include "files/files.h"
#include "tests/support/child_process.h"
#include "tests/support/example_workbook.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/recording_seams.h"
#include "tests/support/temp_folder.h"
#include "tests/support/line_end.h"
#include "tests/support/worked_example.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

enum class Output { xml, print, report };
enum class Fault { folder_in_the_way, read_only_folder, read_only_file, full_disk, held_open };

constexpr char xml_name[] = "lonen.xml";
constexpr char print_name[] = "lonen_GEN_PRINT.xlsx";
constexpr char report_name[] = "Fische28110_ERROR.txt";

const char* name_of(Output output) {
    switch (output) {
        case Output::xml: return xml_name;
        case Output::print: return print_name;
        case Output::report: return report_name;
    }
    return "";
}

// Runs the command on `input` with boxes recorded as "title|text", each ending in '\0';
// what it prints on stdout comes last as "stdout|...".
int convert(const fs::path& input, std::string& boxes) {
    fixture::RecordingSeams recorded;
    const std::vector<fs::path> args{input};
    std::ostringstream out, err;
    const int status = app::convert_command(args, recorded.seams(), app::SpeedPaths{}, out, err);
    for (const std::string& box : recorded.boxes) boxes.append(box).push_back('\0');
    if (!out.str().empty()) boxes.append("stdout|").append(out.str()).push_back('\0');
    return status;
}

std::string last_box(std::string boxes) {
    if (!boxes.empty()) boxes.pop_back();        // the '\0' that ends it
    return boxes.substr(boxes.rfind('\0') + 1);  // npos + 1 is 0: the only box
}

constexpr fs::perms read_only_file = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms read_only_folder = read_only_file | fs::perms::owner_exec | fs::perms::group_exec |
                                       fs::perms::others_exec;
constexpr fs::perms open_folder = read_only_folder | fs::perms::owner_write;

struct Case {
    const char* label;
    Output output;
    Fault fault;
};

void check(const Case& c) {
    const fixture::TempFolder dir_owner("write-failure");
    const std::filesystem::path& dir = dir_owner.path();
    fs::permissions(dir, open_folder);
    const fs::path input = dir / "lonen.xlsx";
    fixture::write_print_template(dir / "28110_GEN_PRINT.xlsx");
    fixture::WorkbookSpec spec = fixture::worked_example();
    if (c.output == Output::report) {
        spec.general[{3, 3}] = 2022.0;            // a first error line, which fits on the disk,
        spec.fiches[{5, 2}] = std::monostate{};   // and more that do not
        spec.fiches[{9, 30}] = std::string("notitie");
    }
    fixture::write_workbook(input, spec);
    fixture::write_file(dir / xml_name, "oude aangifte");
    fixture::write_file(dir / print_name, "oude afdruk");
    // A valid workbook deletes a stale report by design, so only the report's own cases
    // have one.
    if (c.output == Output::report) fixture::write_file(dir / report_name, "oude fout\n");

    const fs::path target = dir / name_of(c.output);
    fixture::ChildLimits limits;
    switch (c.fault) {
        case Fault::folder_in_the_way:
            fs::remove(target);
            fs::create_directory(target);
            fixture::write_file(target / "inhoud.txt", "blijft");
            break;
        case Fault::read_only_file: fs::permissions(target, read_only_file); break;
        case Fault::held_open: break;  // below, once the folder's snapshot is taken
        case Fault::read_only_folder:
            // Under root the child drops to an ordinary user, for whom the mode counts.
            fs::permissions(dir, read_only_folder);
            limits.unprivileged = true;
            break;
        case Fault::full_disk: {
            // The declaration fits exactly; the print workbook, larger than its template
            // (which is larger than the declaration), does not.
            const auto xml_size = fs::file_size(fixture::data_folder() / "worked_example.xml");
            ASSERT_GT(fs::file_size(dir / "28110_GEN_PRINT.xlsx"), xml_size);
            limits.file_size = c.output == Output::xml ? 1024 : c.output == Output::print ? xml_size : 200;
            break;
        }
    }
    const fixture::FolderSnapshot before = fixture::snapshot(dir);
#ifdef _WIN32
    const int held = c.fault == Fault::held_open ? _wsopen(target.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYRW) : -1;
    if (c.fault == Fault::held_open) {
        ASSERT_GE(held, 0);
    }
#endif

#ifdef _WIN32
    // No fork on Windows: the cases without limits run in the test's own process. The run
    // makes the input folder current, and Windows never removes a current folder.
    const fs::path previous_cwd = fs::current_path();
    fixture::ChildResult result;
    result.exit_status = convert(input, result.output);
    fs::current_path(previous_cwd);
    if (held >= 0) _close(held);
#else
    const fixture::ChildResult result =
        fixture::run_in_child(limits, [&](std::string& boxes) { return convert(input, boxes); });
#endif
    fs::permissions(dir, open_folder);
    if (fs::is_regular_file(target)) fs::permissions(target, open_folder);

    EXPECT_EQ(result.exit_status, app::exit_failed) << result.output;
    const std::string box = last_box(result.output);
    const std::string path = files::generic_text(target);
    if (c.output == Output::report) {
        EXPECT_EQ(box.rfind("Foutenbestand niet bruikbaar|", 0), 0u) << box;
        EXPECT_NE(box.find(path), std::string::npos) << box;
    } else {
        EXPECT_EQ(box, "Kan bestand niet aanmaken, bestand is in gebruik|" + path);
    }
    EXPECT_EQ(result.output.find("stdout|"), std::string::npos) << result.output;

    // The same files as before, byte for byte, and nothing else: no temporary file. Only
    // the declaration was written when the print workbook failed after it, and a stale
    // report is deleted before the checks by design, so a full disk leaves none.
    fixture::FolderSnapshot expected = before;
    if (c.output == Output::print)
        expected[xml_name] = fixture::digest(fixture::platform_lines(fixture::worked_example_xml()));
    if (c.output == Output::report && c.fault == Fault::full_disk) expected.erase(report_name);
    EXPECT_EQ(fixture::snapshot(dir), expected);
}

TEST(WriteFailures, EarlierFilesStayAndTheClerkIsToldWhichFile) {
    // A read-only folder stops the run at the declaration, the first file written into it,
    // so the print workbook has no case of its own there: the declaration's case checks
    // that the earlier print workbook stays too.
    const Case cases[] = {
        {"declaration: folder in the way", Output::xml, Fault::folder_in_the_way},
        {"declaration: read-only folder", Output::xml, Fault::read_only_folder},
        {"declaration: read-only file", Output::xml, Fault::read_only_file},
        {"declaration: full disk", Output::xml, Fault::full_disk},
        {"print workbook: folder in the way", Output::print, Fault::folder_in_the_way},
        {"print workbook: read-only file", Output::print, Fault::read_only_file},
        {"print workbook: full disk", Output::print, Fault::full_disk},
        {"error report: folder in the way", Output::report, Fault::folder_in_the_way},
        {"error report: read-only folder", Output::report, Fault::read_only_folder},
        {"error report: read-only file", Output::report, Fault::read_only_file},
        {"error report: full disk after its first line", Output::report, Fault::full_disk},
        {"declaration: held open elsewhere", Output::xml, Fault::held_open},
        {"print workbook: held open elsewhere", Output::print, Fault::held_open},
        {"error report: held open elsewhere", Output::report, Fault::held_open},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
        // A read-only folder needs an unprivileged child process, a full disk a file size
        // limit: both need fork.
        if (c.fault == Fault::read_only_folder || c.fault == Fault::full_disk) continue;
#else
        // POSIX has no lock that keeps a file from being replaced.
        if (c.fault == Fault::held_open) continue;
#endif
        SCOPED_TRACE(c.label);
        check(c);
    }
}

}  // namespace
