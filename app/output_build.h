// The declaration, written into its temporary file, and the print lines, appended to the
// print sheet. Beside the checks it runs on a thread of its own, a row behind them: it
// takes a row only once the checks have passed it and every row before it, and gives up
// at once when they report an error, so nothing it made outlives a workbook with errors.
// The bytes it writes are the same either way. Without threads, or without a copy of the
// fiche sheet (the workbook is read by one thread at a time), it is built after the checks
// on the run's own thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "input/read_error.h"
#include "input/sheet_copy.h"
#include "output/safe_file.h"
#include "xlsx/append_rows.h"
#include "xlsx/workbook.h"

namespace app {

// How the build ended, for the run to tell the clerk once the checks have passed.
struct BuiltOutputs {
    enum class Stop { none, xml_not_created, unreadable, totals_too_large };
    Stop stop = Stop::none;
    input::ReadError error;               // for `unreadable`
    std::optional<output::SafeFile> xml;  // the whole declaration, not yet committed
};

class OutputBuild {
public:
    // With `threads`, starts the build beside the checks when there is a copy, and the
    // print lines go to a thread of their own; else finish() builds it all on one thread.
    OutputBuild(const xlsx::Workbook& workbook, const input::SheetCopy* copy, const fields::IncomeYear& year,
                const input::GeneralData& general, std::filesystem::path xml_path, xlsx::RowAppender& print,
                bool threads);
    // Gives up and waits for the thread, if any: its temporary files are removed.
    ~OutputBuild();
    OutputBuild(const OutputBuild&) = delete;
    OutputBuild& operator=(const OutputBuild&) = delete;

    // The first `count` rows passed their checks.
    void rows_checked(std::uint64_t count);
    // The checks reported an error: the build stops at its next row.
    void give_up();
    // Every row passed: builds what is left (or all of it, without a thread) and says how
    // it ended. Rethrows what the build's thread threw.
    BuiltOutputs finish();

private:
    void build();
    bool wait_for_row(std::uint64_t sequence);  // false once given up

    const xlsx::Workbook& workbook_;
    const input::SheetCopy* copy_;
    const fields::IncomeYear& year_;
    const input::GeneralData& general_;
    std::filesystem::path xml_path_;
    xlsx::RowAppender& print_;
    bool threads_;
    BuiltOutputs built_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t checked_ = UINT64_MAX;  // rows the build may take; unbounded without a thread
    bool given_up_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: started once everything above is ready
};

// Flushes the whole declaration through to the disk while `meanwhile` runs: with `threads`
// on a thread of its own, so that the disk's time hides behind the print workbook's
// packing. A failed flush fails the declaration's commit.
void flush_to_disk_while(output::SafeFile& xml, const std::function<void()>& meanwhile, bool threads);

}  // namespace app
