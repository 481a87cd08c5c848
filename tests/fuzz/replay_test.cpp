// The fuzz targets under the ordinary tests: every crashing input the fuzzers found is
// kept under fuzz/regressions/<target>/ and replayed here, and the seeds show that each
// target reaches the depth it is meant to (a target that stopped at the first check
// would fuzz nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "fuzz/seeds.h"
#include "fuzz/targets.h"
#include "tests/support/zip_fixture.h"

namespace fs = std::filesystem;

namespace {

using Target = std::function<fuzz::Outcome(std::string_view)>;

const std::map<std::string, Target> targets = {
    {"fuzz_workbook", fuzz::read_workbook},
    {"fuzz_run", fuzz::run_headless},
    {"fuzz_template", fuzz::extend_template},
    {"fuzz_settings", fuzz::read_settings},
};

TEST(FuzzRegressions, EveryKeptInputRunsThroughItsTarget) {
    const fs::path kept = fs::path(FICHE_SOURCE_DIR) / "fuzz" / "regressions";
    for (const auto& folder : fs::directory_iterator(kept)) {
        if (!folder.is_directory()) continue;
        const std::string name = folder.path().filename().string();
        ASSERT_TRUE(targets.contains(name)) << "no fuzz target called " << name;
        for (const auto& input : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(input.path().string());
            targets.at(name)(fixture::read_file(input.path()));  // aborts on a broken promise
        }
    }
}

fuzz::Seed seed(const std::vector<fuzz::Seed>& seeds, const std::string& name) {
    for (const fuzz::Seed& s : seeds)
        if (s.name == name) return s;
    ADD_FAILURE() << "no seed " << name;
    return {};
}

TEST(FuzzSeeds, ReachDeepIntoEachTarget) {
    const auto workbooks = fuzz::workbook_seeds();
    const auto templates = fuzz::template_seeds();
    const auto settings = fuzz::settings_seeds();

    // The example converts, the one with an error stops at the checks.
    EXPECT_EQ(fuzz::run_headless(seed(workbooks, "voorbeeld.xlsx").bytes).status, 0);
    EXPECT_EQ(fuzz::run_headless(seed(workbooks, "voorbeeld-met-fouten.xlsx").bytes).status, 1);
    // Every workbook seed opens and streams rows.
    for (const fuzz::Seed& s : workbooks) {
        SCOPED_TRACE(s.name);
        const fuzz::Outcome read = fuzz::read_workbook(s.bytes);
        EXPECT_TRUE(read.accepted);
        EXPECT_GT(read.rows, 0u);
    }
    EXPECT_TRUE(fuzz::read_workbook(seed(workbooks, "voorbeeld.xlsx").bytes).padded);
    // Every template seed is extended and its copy read back (rows counts what was).
    for (const fuzz::Seed& s : templates) {
        SCOPED_TRACE(s.name);
        EXPECT_GE(fuzz::extend_template(s.bytes).rows, 2u);
    }
    EXPECT_TRUE(fuzz::read_settings(seed(settings, "debug.ini").bytes).accepted);
    EXPECT_TRUE(fuzz::read_settings(seed(settings, "windows.ini").bytes).accepted);
    EXPECT_FALSE(fuzz::read_settings(seed(settings, "fout.ini").bytes).accepted);
}

}  // namespace
