#include "app/output_build.h"

#include <utility>

namespace app {
namespace {

// The declaration text is written to its file in pieces of about this size.
constexpr std::size_t flush_size = 1 << 20;
// The print lines are handed on in batches of this many rows: a thread started for each
// costs little beside the lines, and two batches bound the memory they hold.
constexpr std::size_t print_batch_rows = 1024;

}  // namespace

OutputBuild::OutputBuild(const xlsx::Workbook& workbook, const input::SheetCopy* copy, const fields::IncomeYear& year,
                         const input::GeneralData& general, std::filesystem::path path, PrintSink print,
                         const SpeedPaths& threads)
    : workbook_(workbook), copy_(copy), year_(year), general_(general), writer_(output::writer_of(year)),
      path_(std::move(path)), print_(std::move(print)), print_thread_(threads.print),
      build_task_(stop_, [this](std::stop_token stop) { build(stop); }, threads.outputs && copy != nullptr) {}

BuiltOutputs OutputBuild::finish(const output::ControlTotals& totals) {
    build_task_.join();
    if (built_.stop == BuiltOutputs::Stop::none && stop_.stop_requested()) built_.stop = BuiltOutputs::Stop::stopped;
    if (built_.stop != BuiltOutputs::Stop::none) {
        built_.declaration.reset();  // its temporary file goes
        return std::move(built_);
    }
    writer_.end(text_, general_, totals);
    built_.declaration->write(text_);
    return std::move(built_);
}

// Every row of the sheet becomes a fiche record and a print line, whether or not the
// checks pass it (they may not have seen it yet); the sequence number is the row's place.
void OutputBuild::hand_on(std::optional<Task>& printing, PrintBatch& filled, PrintBatch& handed, std::size_t count) {
    if (printing) printing->join();  // rethrows what the batch before threw
    std::swap(filled, handed);
    printing.emplace(stop_, [this, &handed, count](std::stop_token stop) {
        for (std::size_t i = 0; i < count && !stop.stop_requested(); ++i)
            hand_on_line(lijn_, year_, general_, handed[i].row, handed[i].volgnr, handed[i].amounts, print_);
    }, print_thread_);
}

void OutputBuild::build(const std::stop_token& stop) {
    if (stop.stop_requested()) return;
    if (std::optional<output::SafeFile> file = output::SafeFile::create(path_, writer_.mode))
        built_.declaration.emplace(std::move(*file));
    if (!built_.declaration) {
        built_.stop = BuiltOutputs::Stop::not_created;
        return;
    }
    text_.reserve(flush_size + (1 << 14));
    writer_.begin(text_, general_);

    auto rows = input::FicheRows::open(workbook_, year_.schema_28110.size(), built_.error, copy_);
    if (!rows) {
        built_.stop = BuiltOutputs::Stop::unreadable;
        return;
    }
    PrintBatch filling(print_batch_rows), handed(print_batch_rows);
    std::size_t used = 0;
    std::optional<Task> printing;  // the batch handed on last, until it is joined
    for (std::int64_t volgnr = 1; !stop.stop_requested() && rows->next(filling[used].row); ++volgnr) {
        PrintItem& item = filling[used];
        // Amounts that do not fit are refused by the checks, so the record is never kept.
        (void)output::compute_fiche_amounts(year_, item.row, item.amounts);
        writer_.record(text_, year_, general_, item.row, volgnr, item.amounts);
        item.volgnr = volgnr;
        if (++used == filling.size()) {
            hand_on(printing, filling, handed, used);
            used = 0;
        }
        if (text_.size() >= flush_size) {
            built_.declaration->write(text_);
            text_.clear();
        }
    }
    if (!stop.stop_requested() && used > 0) hand_on(printing, filling, handed, used);
    if (printing) printing->join();
    if (stop.stop_requested()) return;
    if (rows->error()) {
        built_.error = rows->error();
        built_.stop = BuiltOutputs::Stop::unreadable;
    }
}


void flush_to_disk_while(output::SafeFile& declaration, const std::function<void()>& meanwhile, bool own_thread) {
    Task flushing({}, [&declaration](std::stop_token) { declaration.flush_to_disk(); }, own_thread);
    meanwhile();
    flushing.join();
}

}  // namespace app
