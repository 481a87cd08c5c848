// The declaration, written into its temporary file through the year's writer, and the print
// lines, appended to the print sheet. With a thread for it, it is built beside the checks
// without waiting for them, and stopped at their first error: a row the checks have not
// passed yet may be built, but nothing built outlives a workbook with errors, since the run
// finishes the build only when every row passed and its temporary files go with it
// otherwise. The bytes it writes are the same either way. Without a thread, or without a
// copy of the fiche sheet (the workbook is read by one thread at a time), it is built in
// finish(), after the checks, on the run's own thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "app/print_lines.h"
#include "app/speed_paths.h"
#include "app/task.h"
#include "fields/catalogue.h"
#include "input/general_data.h"
#include "input/read_error.h"
#include "input/sheet_copy.h"
#include "output/fiche_amounts.h"
#include "output/safe_file.h"
#include "output/writer.h"
#include "xlsx/workbook.h"

namespace app {

// How the build ended, for the run to tell the clerk once the checks have passed.
struct BuiltOutputs {
    enum class Stop {
        none,         // `declaration` holds the whole declaration
        stopped,      // stop() came first: nothing is kept
        not_created,  // no temporary file beside the declaration
        unreadable,   // the fiche rows could not be read again: see `error`
    };
    Stop stop = Stop::none;
    input::ReadError error;                       // for `unreadable`
    std::optional<output::SafeFile> declaration;  // the whole declaration, not yet committed
};

class OutputBuild {
public:
    // Starts the build, into the declaration at `path` in the year's format, as a task on
    // a thread of its own with `threads.outputs` when there is a copy; with a copy and
    // `threads.print` the print lines are a task of their own too, else the build hands
    // them on row by row.
    OutputBuild(const xlsx::Workbook& workbook, const input::SheetCopy* copy, const fields::IncomeYear& year,
                const input::GeneralData& general, std::filesystem::path path, PrintSink print,
                const SpeedPaths& threads);
    // Stops and waits for the tasks: the temporary files go with the object.
    ~OutputBuild() = default;
    OutputBuild(const OutputBuild&) = delete;
    OutputBuild& operator=(const OutputBuild&) = delete;

    // The checks found an error: the tasks stop at their next row. From any thread.
    void stop() { stop_.request_stop(); }
    // Waits for the tasks (or does their work, without threads), closes the declaration
    // with the checks' control totals and says how the build ended. Rethrows what a task
    // threw.
    BuiltOutputs finish(const output::ControlTotals& totals);

private:
    void build(const std::stop_token& stop);
    void print(const std::stop_token& stop);

    // Read by the tasks and, at the same time, by the checks; written by none. The print
    // sheet's appender behind `print_` is the print lines' alone until finish().
    const xlsx::Workbook& workbook_;
    const input::SheetCopy* copy_;
    const fields::IncomeYear& year_;
    const input::GeneralData& general_;
    const output::Writer& writer_;
    const std::filesystem::path path_;
    const PrintSink print_;
    const bool print_task_wanted_;  // the print lines read the copy on their own

    // Written by their task and read by finish() after the join.
    BuiltOutputs built_;
    std::string text_;             // the declaration's text not yet written to its file
    input::ReadError print_error_;  // the print lines' own read of the copy

    std::stop_source stop_;  // both tasks'
    // Last, and started last: they use everything above.
    std::optional<Task> print_task_;
    Task build_task_;
};

// Flushes the whole declaration through to the disk while `meanwhile` runs: with
// `own_thread` on a thread of its own, so that the disk's time hides behind the print
// workbook's packing. A failed flush fails the declaration's commit.
void flush_to_disk_while(output::SafeFile& declaration, const std::function<void()>& meanwhile, bool own_thread);

}  // namespace app
