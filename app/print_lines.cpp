#include "app/print_lines.h"

namespace app {

PrintLines::PrintLines(const fields::IncomeYear& year, const input::GeneralData& general, xlsx::RowAppender& print,
                       bool second_thread)
    : year_(year), general_(general), print_(print) {
    if (second_thread) thread_ = std::thread([this] { this->second_thread(); });
}

PrintLines::~PrintLines() { stop(); }

void PrintLines::stop() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

PrintItem& PrintLines::next_item() {
    Batch& batch = batches_[handed_ % batch_count];
    return batch.items[batch.used];
}

// A line not kept makes the print workbook's save fail, which the run reports there.
void PrintLines::append_batch(Batch& batch) {
    for (std::size_t i = 0; i < batch.used && !stopping_; ++i) {
        const PrintItem& item = batch.items[i];
        output::fill_lijn(lijn_, year_, general_, item.row, item.volgnr, item.amounts);
        print_.append(std::span(lijn_).first(output::lijn_length(year_)));
    }
    batch.used = 0;
}

void PrintLines::add() {
    Batch& batch = batches_[handed_ % batch_count];
    ++batch.used;
    if (!thread_.joinable()) {
        append_batch(batch);
        return;
    }
    if (batch.used == batch_rows) hand_over();
}

void PrintLines::hand_over() {
    std::unique_lock lock(mutex_);
    ++handed_;
    changed_.notify_all();
    // The next batch in turn must have been appended before it is filled again.
    changed_.wait(lock, [this] { return handed_ - appended_ < batch_count || failure_; });
    if (failure_) std::rethrow_exception(failure_);
}

void PrintLines::finish() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        if (batches_[handed_ % batch_count].used > 0) ++handed_;
        all_handed_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
}

void PrintLines::second_thread() {
    try {
        for (;;) {
            std::uint64_t next = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return appended_ < handed_ || all_handed_ || stopping_; });
                if (stopping_ || appended_ == handed_) return;
                next = appended_;
            }
            append_batch(batches_[next % batch_count]);
            {
                const std::lock_guard lock(mutex_);
                ++appended_;
            }
            changed_.notify_all();
        }
    } catch (...) {
        {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
        }
        changed_.notify_all();
    }
}

}  // namespace app
