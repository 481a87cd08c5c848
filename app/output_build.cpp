#include "app/output_build.h"

#include <string>
#include <utility>

#include "app/print_lines.h"
#include "output/declaration.h"

namespace app {
namespace {

// The declaration text is written to its file in pieces of about this size.
constexpr std::size_t xml_flush_size = 1 << 20;

// The checks pass on their progress in steps of this many rows.
constexpr std::uint64_t rows_step = 64;

}  // namespace

OutputBuild::OutputBuild(const xlsx::Workbook& workbook, const input::SheetCopy* copy, const fields::IncomeYear& year,
                         const input::GeneralData& general, std::filesystem::path xml_path,
                         xlsx::RowAppender& print, bool threads)
    : workbook_(workbook), copy_(copy), year_(year), general_(general), xml_path_(std::move(xml_path)), print_(print),
      threads_(threads) {
    if (!threads || copy == nullptr) return;
    checked_ = 0;
    thread_ = std::thread([this] {
        try {
            build();
        } catch (...) {
            failure_ = std::current_exception();  // read by finish() after the join
        }
    });
}

OutputBuild::~OutputBuild() {
    give_up();
    if (thread_.joinable()) thread_.join();
}

void OutputBuild::rows_checked(std::uint64_t count) {
    // Passed on in steps, so that the threads seldom meet.
    if (!thread_.joinable() || (count % rows_step != 0 && count != UINT64_MAX)) return;
    {
        const std::lock_guard lock(mutex_);
        checked_ = count;
    }
    changed_.notify_one();
}

void OutputBuild::give_up() {
    // Only the checks' thread sets the flag, so it may read it without the lock.
    if (!thread_.joinable() || given_up_) return;
    {
        const std::lock_guard lock(mutex_);
        given_up_ = true;
    }
    changed_.notify_one();
}

BuiltOutputs OutputBuild::finish() {
    if (thread_.joinable()) {
        rows_checked(UINT64_MAX);
        thread_.join();
        if (failure_) std::rethrow_exception(failure_);
    } else {
        build();
    }
    return std::move(built_);
}

bool OutputBuild::wait_for_row(std::uint64_t sequence) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return checked_ >= sequence || given_up_; });
    return !given_up_;
}

void OutputBuild::build() {
    if (std::optional<output::SafeFile> xml = output::SafeFile::create(xml_path_)) built_.xml.emplace(std::move(*xml));
    if (!built_.xml) {
        built_.stop = BuiltOutputs::Stop::xml_not_created;
        return;
    }
    std::string text;
    text.reserve(xml_flush_size + (1 << 14));
    output::open_document(text, general_);

    auto rows = input::FicheRows::open(workbook_, year_.schema_28110.size(), built_.error, copy_);
    if (!rows) {
        built_.stop = BuiltOutputs::Stop::unreadable;
        return;
    }
    output::ControlTotals totals;
    PrintLines lines(year_, general_, print_, threads_);
    for (std::uint64_t sequence = 1;; ++sequence) {
        // The call after the last row too waits for the checks: it may read past it.
        if (!wait_for_row(sequence)) return;
        PrintItem& item = lines.next_item();
        if (!rows->next(item.row)) break;
        if (!output::append_fiche(text, year_, totals, general_, item.row, item.amounts)) {
            built_.stop = BuiltOutputs::Stop::totals_too_large;
            return;
        }
        item.volgnr = totals.n;
        lines.add();
        if (text.size() >= xml_flush_size) {
            built_.xml->write(text);
            text.clear();
        }
    }
    if (rows->error()) {
        built_.error = rows->error();
        built_.stop = BuiltOutputs::Stop::unreadable;
        return;
    }
    lines.finish();
    output::close_document(text, general_, totals);
    built_.xml->write(text);
}

void flush_to_disk_while(output::SafeFile& xml, const std::function<void()>& meanwhile, bool threads) {
    if (!threads) {
        meanwhile();
        xml.flush_to_disk();
        return;
    }
    std::thread flushing([&xml] { xml.flush_to_disk(); });
    struct Joined {
        std::thread& thread;
        ~Joined() { thread.join(); }
    } joined{flushing};
    meanwhile();
}

}  // namespace app
