// The print lines, filled and appended to the print sheet (which deflates them) on a
// thread of their own, while the thread that builds the outputs reads the rows and writes
// the declaration. The lines reach the sheet in the order they were given, so the print
// workbook is the same byte for byte as when one thread does both.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "fields/catalogue.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "output/declaration.h"
#include "output/print_line.h"
#include "xlsx/append_rows.h"

namespace app {

// One fiche as its print line needs it: the row, its sequence number and its cents.
struct PrintItem {
    input::FicheRow row;
    std::int64_t volgnr = 0;
    output::FicheAmounts amounts;
};

class PrintLines {
public:
    // Appends to `print` on a second thread when `second_thread`, else on the caller's.
    PrintLines(const fields::IncomeYear& year, const input::GeneralData& general, xlsx::RowAppender& print,
               bool second_thread);
    // Unless finished, the second thread stops at its next line and is waited for; the
    // lines not yet appended are dropped (the print workbook is then not saved).
    ~PrintLines();
    PrintLines(const PrintLines&) = delete;
    PrintLines& operator=(const PrintLines&) = delete;

    // The item to fill next; add() hands it on. Its buffers are reused from earlier rows.
    PrintItem& next_item();
    // Hands the filled item on. Rethrows what the second thread threw, if it failed.
    void add();
    // Waits until every line given is appended. Rethrows what the second thread threw.
    void finish();

private:
    // Lines travel in batches; a few batches in turn bound the memory held between the
    // threads, whatever the number of rows.
    static constexpr std::size_t batch_rows = 256;
    static constexpr std::size_t batch_count = 4;
    struct Batch {
        std::vector<PrintItem> items = std::vector<PrintItem>(batch_rows);
        std::size_t used = 0;
    };

    void append_batch(Batch& batch);
    void hand_over();  // the filled batch to the second thread
    void second_thread();
    void stop();

    const fields::IncomeYear& year_;
    const input::GeneralData& general_;
    xlsx::RowAppender& print_;
    output::Lijn lijn_ = output::init_lijn();  // used by the appending thread only
    std::array<Batch, batch_count> batches_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t handed_ = 0;    // batches given to the second thread (batch handed_ % count is filled next)
    std::uint64_t appended_ = 0;  // batches it has appended
    bool all_handed_ = false;
    std::exception_ptr failure_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;  // last: started once everything above is ready
};

}  // namespace app
