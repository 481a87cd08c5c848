// The print lines, filled and appended to the print sheet (which deflates them) on a
// thread of their own, while the thread that builds the outputs reads the rows and writes
// the declaration. The lines reach the sheet in the order they were given, so the print
// workbook is the same byte for byte as when one thread does both.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "fields/catalogue.h"
#include "input/value_text.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/declaration.h"
#include "output/print_line.h"

namespace app {

// Where the lines go, one call per line: in a run, the print sheet's appender (a line it
// cannot keep fails the print workbook's save, so the run looks only there).
using PrintSink = std::function<void(std::span<const input::CellValue>)>;

// One fiche as its print line needs it: the row, its sequence number and its cents.
struct PrintItem {
    input::FicheRow row;
    std::int64_t volgnr = 0;
    output::FicheAmounts amounts;
};

class PrintLines {
public:
    // Appends to `sink` on a thread of its own when `second_thread`, else on the caller's.
    // Once `stop` is requested no more lines are appended: the print workbook is then not
    // saved.
    PrintLines(const fields::IncomeYear& year, const input::GeneralData& general, PrintSink sink, bool second_thread,
               std::stop_token stop);
    // Unless finished, the second thread stops at its next line and is waited for; the
    // lines not yet appended are dropped.
    ~PrintLines() = default;
    PrintLines(const PrintLines&) = delete;
    PrintLines& operator=(const PrintLines&) = delete;

    // The item to fill next; add() hands it on. Its buffers are reused from earlier rows.
    PrintItem& next_item();
    // Hands the filled item on. False once stopped. Rethrows what the second thread threw.
    [[nodiscard]] bool add();
    // Waits until every line given is appended. Rethrows what the second thread threw.
    void finish();

private:
    // Lines travel in batches, a plain bounded queue: a few batches in turn bound the
    // memory held between the threads, whatever the number of rows.
    static constexpr std::size_t batch_rows = 256;
    static constexpr std::size_t batch_count = 4;
    struct Batch {
        std::vector<PrintItem> items = std::vector<PrintItem>(batch_rows);
        std::size_t used = 0;
    };

    void append_batch(Batch& batch, const std::stop_token& stop);
    // The full batch to the second thread, once the next in turn is free; false once stopped.
    [[nodiscard]] bool hand_over();
    void second_thread(const std::stop_token& stop);

    // A stop of the build passed on to the second thread, whose own stop also comes when
    // these lines are dropped unfinished.
    struct PassOnStop {
        std::stop_source to;
        void operator()() noexcept { to.request_stop(); }
    };

    const fields::IncomeYear& year_;
    const input::GeneralData& general_;
    PrintSink sink_;
    std::stop_token stop_;                     // the build's: read by the thread that fills
    output::Lijn lijn_ = output::init_lijn();  // used by the appending thread only

    // A batch belongs to the filling thread until handed over, then to the second thread
    // until it counts it appended. The counts and the failure are guarded by `mutex_`.
    std::array<Batch, batch_count> batches_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::uint64_t handed_ = 0;    // batches handed over (batch handed_ % count is filled next)
    std::uint64_t appended_ = 0;  // batches the second thread has appended
    bool all_handed_ = false;
    std::exception_ptr failure_;  // what the second thread threw

    std::jthread thread_;  // after everything above, which it uses; started last
    std::optional<std::stop_callback<PassOnStop>> pass_on_stop_;  // gone before the thread is joined
};

}  // namespace app
