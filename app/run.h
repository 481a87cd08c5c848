// The conversion run: from an accepted input workbook to the error report, or to the
// declaration and the print workbook. The only place that knows the order of the steps.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/speed_paths.h"
#include "ui/seams.h"

namespace app {

// Run state, once per process.
struct RunState {
    std::filesystem::path filename;  // the chosen input workbook, "/" between folders
    std::string loglevel;            // level name from the settings file, empty without one
    bool strict_asked = false;       // --strikt on the command line
    bool strict = false;             // the administration's blocking checks too: asked, or the settings file says so
    bool Fout = false;               // the run error flag: raised by every failure, never lowered
    // The outputs a converted run wrote: the declaration, then the print workbook.
    std::vector<std::filesystem::path> written;
};

// How a run ended. The window program ends with status 1 after any of them; the
// headless command gives 0, 1 and 2.
enum class RunOutcome {
    converted,     // both output files written
    input_errors,  // the workbook has errors: the error report lists them
    failed,        // anything else: unreadable workbook or template, a failed write
};

RunOutcome run_conversion(RunState& state, const ui::Seams& seams, const SpeedPaths& speed);

}  // namespace app
