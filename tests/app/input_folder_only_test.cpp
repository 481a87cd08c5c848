// The run never changes the input workbook or the template and writes nothing outside the
// input folder: not in the folder it was started from, not in the temporary folder. The
// folder and file names hold blanks, accents and Greek letters, and the log is on, so
// every file the run can write is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "files/files.h"
#include "settings/debug_log.h"
#include "tests/support/example_workbook.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/temp_folder.h"
#include "tests/support/schema.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

// Points the process's temporary folder somewhere else for a while. The real one is
// shared with every other program on the machine, so only a folder of our own can show
// that nothing was put there.
class TemporaryFolderOverride {
public:
    explicit TemporaryFolderOverride(const fs::path& folder) {
#ifdef _WIN32
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            const wchar_t* old = _wgetenv(name);
            saved_.push_back({name, old ? std::optional<std::wstring>(old) : std::nullopt});
            _wputenv_s(name, folder.c_str());
        }
#else
        const char* old = std::getenv("TMPDIR");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", folder.c_str(), 1);
#endif
    }
    ~TemporaryFolderOverride() {
#ifdef _WIN32
        for (const auto& [name, old] : saved_) _wputenv_s(name, old ? old->c_str() : L"");
#else
        if (saved_) setenv("TMPDIR", saved_->c_str(), 1);
        else unsetenv("TMPDIR");
#endif
    }
    TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
    TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

private:
#ifdef _WIN32
    std::vector<std::pair<const wchar_t*, std::optional<std::wstring>>> saved_;
#else
    std::optional<std::string> saved_;
#endif
};

fs::path utf8(const char8_t* text) { return fs::path(std::u8string(text)); }

TEST(InputFolderOnly, RunsWriteOnlyBesideTheInputAndNeverChangeIt) {
    const fixture::TempFolder sandbox_owner("input-folder-only");
    const std::filesystem::path& sandbox = sandbox_owner.path();
    const fs::path folder = sandbox / utf8(u8"Lönen 2023 Ωμέγα");
    const fs::path start = sandbox / "start";
    const fs::path temp = sandbox / "tmp";
    for (const fs::path& f : {folder, start, temp}) fs::create_directory(f);
    const fs::path input = folder / utf8(u8"fiches été.xlsx");
    // The test writers take narrow paths: write under plain names, then move into place.
    fixture::write_print_template(sandbox / "print.xlsx");
    fs::rename(sandbox / "print.xlsx", folder / "28110_GEN_PRINT.xlsx");
    fixture::write_file(folder / "Fiche28110.ini", "[LOGLEVEL]\nlevel = DEBUG\n");
    const std::string template_bytes = fixture::read_file(folder / "28110_GEN_PRINT.xlsx");

    const fs::path previous_cwd = fs::current_path();
    fs::current_path(start);
    settings::close_debug_log();

    struct Run {
        const char* what;
        bool with_errors;
        int status;
        std::vector<std::string> written;
    };
    const Run runs[] = {
        {"workbook with errors", true, app::exit_input_errors, {"Fiche28110_log.txt", "Fische28110_ERROR.txt"}},
        {"valid workbook", false, app::exit_converted,
         {"Fiche28110_log.txt", "fiches été.xml", "fiches été_GEN_PRINT.xlsx"}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        fixture::WorkbookSpec spec = fixture::worked_example();
        if (run.with_errors) spec.fiches[{5, 2}] = std::monostate{};
        fixture::write_workbook(sandbox / "input.xlsx", spec);
        fs::rename(sandbox / "input.xlsx", input);
        const std::string input_bytes = fixture::read_file(input);

        std::ostringstream out, err;
        int status = -1;
        {
            TemporaryFolderOverride redirect(temp);
            const std::vector<fs::path> args{input};
            status = app::convert_command(args, app::headless_seams(err), app::SpeedPaths{}, out, err);
        }

        EXPECT_EQ(status, run.status) << err.str();
        EXPECT_EQ(fixture::read_file(input), input_bytes);
        EXPECT_EQ(fixture::read_file(folder / "28110_GEN_PRINT.xlsx"), template_bytes);
        std::vector<std::string> names;
        for (const auto& [name, content] : fixture::snapshot(folder))
            if (name != "28110_GEN_PRINT.xlsx" && name != "Fiche28110.ini" && name != "fiches été.xlsx")
                names.push_back(name);
        EXPECT_EQ(names, run.written);
        EXPECT_TRUE(fs::is_empty(start));
        EXPECT_TRUE(fs::is_empty(temp));
        if (!run.with_errors) {
            fixture::expect_schema_valid(folder / utf8(u8"fiches été.xml"));
            EXPECT_EQ(out.str(), files::generic_text(folder / utf8(u8"fiches été.xml")) + "\n" +
                                     files::generic_text(folder / utf8(u8"fiches été_GEN_PRINT.xlsx")) + "\n");
            EXPECT_NE(fixture::read_file(folder / "Fiche28110_log.txt")
                          .find("inputfile >>>>>>>>>>>>>>>>>>>> fiches été.xlsx"),
                      std::string::npos);
        }
    }
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(sandbox)) top.push_back(files::text(entry.path().filename()));
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"Lönen 2023 Ωμέγα", "start", "tmp"}));

    settings::close_debug_log();
    fs::current_path(previous_cwd);
}

}  // namespace
