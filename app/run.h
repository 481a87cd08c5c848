// The conversion run: from an accepted input workbook to the error report, or to the
// declaration and the print workbook. The only place that knows the order of the steps.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

// Run state, once per process.
struct RunState {
    std::string filename;  // full path of the chosen input workbook, "/" between folders
    std::string loglevel;  // level name from the settings file, empty without one
    bool Fout = false;     // the run error flag: raised by every failure, never lowered
};

struct Date {
    int year;
    int month;
    int day;
};

// Everything the run needs from the outside world, so that every path runs without a
// window, a clock or a real pause.
struct Seams {
    // A modal information box; returns when the user has closed it.
    std::function<void(std::string_view title, std::string_view text)> info_box;
    // The modal error box of the stop on input errors.
    std::function<void(std::string_view title, std::string_view text)> error_box;
    // The local date at the start of the run.
    std::function<Date()> today;
    // Waits whole seconds.
    std::function<void(int seconds)> pause;
};

// How a run ended. The window program ends with status 1 after any of them; the
// headless command gives 0, 1 and 2.
enum class RunOutcome {
    converted,     // both output files written
    input_errors,  // the workbook has errors: the error report lists them
    failed,        // anything else: unreadable workbook or template, a failed write
};

RunOutcome run_conversion(RunState& state, const Seams& seams);

// The outcome of vetting a chosen file before the run.
enum class Choice {
    accepted,  // go on with the run
    refused,   // a box said why; the start window stays open
    leave,     // the print template is missing: the process ends with status 0
};

// The checks of a chosen file that need no window: empty choice, extension, settings file
// and log, print template present, and the print workbook that would overwrite the
// template. Shows its boxes through `seams`.
Choice check_choice(RunState& state, const Seams& seams);

}  // namespace app
