#include "app/print_lines.h"

#include <utility>

namespace app {

PrintLines::PrintLines(const fields::IncomeYear& year, const input::GeneralData& general, PrintSink sink,
                       bool second_thread, std::stop_token stop)
    : year_(year), general_(general), sink_(std::move(sink)), stop_(std::move(stop)) {
    if (!second_thread) return;
    thread_ = std::jthread([this](std::stop_token own) { this->second_thread(own); });
    pass_on_stop_.emplace(stop_, PassOnStop{thread_.get_stop_source()});
}

PrintItem& PrintLines::next_item() {
    Batch& batch = batches_[handed_ % batch_count];
    return batch.items[batch.used];
}

// The caller's stop is checked between lines, so a stop takes effect within a batch.
void PrintLines::append_batch(Batch& batch, const std::stop_token& stop) {
    for (std::size_t i = 0; i < batch.used && !stop.stop_requested(); ++i) {
        const PrintItem& item = batch.items[i];
        output::fill_lijn(lijn_, year_, general_, item.row, item.volgnr, item.amounts);
        sink_(std::span<const input::CellValue>(lijn_).first(output::lijn_length(year_)));
    }
    batch.used = 0;
}

bool PrintLines::add() {
    Batch& batch = batches_[handed_ % batch_count];
    ++batch.used;
    if (!thread_.joinable()) {
        append_batch(batch, stop_);
        return !stop_.stop_requested();
    }
    if (batch.used < batch_rows) return true;
    return hand_over();
}

bool PrintLines::hand_over() {
    std::unique_lock lock(mutex_);
    ++handed_;
    changed_.notify_all();
    // The next batch in turn must have been appended before it is filled again.
    const bool free = changed_.wait(lock, stop_, [this] { return handed_ - appended_ < batch_count || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    return free;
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

void PrintLines::second_thread(const std::stop_token& stop) {
    try {
        for (;;) {
            std::uint64_t next = 0;
            {
                std::unique_lock lock(mutex_);
                if (!changed_.wait(lock, stop, [this] { return appended_ < handed_ || all_handed_; })) return;
                if (appended_ == handed_) return;  // all handed, all appended
                next = appended_;
            }
            append_batch(batches_[next % batch_count], stop);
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
