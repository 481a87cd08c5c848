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
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "app/speed_paths.h"
#include "app/task.h"
#include "fields/catalogue.h"
#include "input/general_data.h"
#include "input/read_error.h"
#include "input/sheet_copy.h"
#include "input/value_text.h"
#include "output/fiche_amounts.h"
#include "output/print_line.h"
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

// Where the print lines go, one call per line, in the sheet's order: in a run, the print
// sheet's appender (a line it cannot keep fails the print workbook's save, so the run looks
// only there).
using PrintSink = std::function<void(std::span<const input::CellValue>)>;

class OutputBuild {
public:
    // Starts the build, into the declaration at `path` in the year's format, as a task on
    // a thread of its own with `threads.outputs` when there is a copy. The print lines go to
    // `print` a batch of rows at a time: the build fills the lines, and each batch is appended
    // by a task of its own (on a thread of its own with `threads.print`) that is joined before
    // the next is handed on, so that the appending takes the other core while the build reads on.
    OutputBuild(const xlsx::Workbook& workbook, const input::SheetCopy* copy, const fields::IncomeYear& year,
                const input::GeneralData& general, std::filesystem::path path, PrintSink print,
                const SpeedPaths& threads);
    // Stops and waits for the task: the temporary files go with the object.
    ~OutputBuild() = default;
    OutputBuild(const OutputBuild&) = delete;
    OutputBuild& operator=(const OutputBuild&) = delete;

    // The checks found an error: the build stops at its next row. From any thread.
    void stop() { stop_.request_stop(); }
    // Waits for the task (or does its work, without a thread), closes the declaration with
    // the checks' control totals and says how the build ended. Rethrows what the task threw.
    BuiltOutputs finish(const output::ControlTotals& totals);

private:
    // Print lines, filled by the build, one per fiche.
    using PrintBatch = std::vector<output::Lijn>;

    void build(const std::stop_token& stop);
    // Waits for the batch handed on before, then hands on the first `count` lines of
    // `filled` as a task of their own; `filled` then holds the batch before, to fill again.
    void hand_on(std::optional<Task>& printing, PrintBatch& filled, PrintBatch& handed, std::size_t count);

    // Read by the tasks and, at the same time, by the checks; written by none. The print
    // sheet's appender behind `print_` belongs to one print batch's task at a time, each
    // joined before the next starts, until finish().
    const xlsx::Workbook& workbook_;
    const input::SheetCopy* copy_;
    const fields::IncomeYear& year_;
    const input::GeneralData& general_;
    const output::Writer& writer_;
    const std::filesystem::path path_;
    const PrintSink print_;
    const bool print_thread_;

    // Written by the task and read by finish() after the join.
    BuiltOutputs built_;
    std::string text_;  // the declaration's text not yet written to its file

    std::stop_source stop_;  // the task's
    Task build_task_;        // last, and started last: it uses everything above
};

}  // namespace app
