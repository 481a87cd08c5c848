// A folder for one end-to-end run: the print template beside the input `lonen.xlsx`, the
// headless command run on a workbook there with recorded boxes and a fixed date, and the
// working folder (which the run changes) restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "app/headless.h"
#include "tests/support/example_workbook.h"
#include "tests/support/recording_seams.h"
#include "tests/support/temp_folder.h"

class RunFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_cwd = std::filesystem::current_path();
        input = dir / "lonen.xlsx";
        fixture::write_print_template(dir / "28110_GEN_PRINT.xlsx");
    }
    void TearDown() override { std::filesystem::current_path(previous_cwd); }

    int convert(const std::filesystem::path& path) {
        const std::vector<std::filesystem::path> args{path};
        return app::convert_command(args, recorder.seams(), app::SpeedPaths{}, out, err);
    }

    const fixture::TempFolder temp{"run"};
    const std::filesystem::path dir = temp.path();
    std::filesystem::path previous_cwd, input;
    fixture::RecordingSeams recorder;
    std::ostringstream out, err;
};
