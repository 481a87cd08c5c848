#include "app/output_build.h"

#include <utility>

namespace app {
namespace {

// The declaration text is written to its file in pieces of about this size.
constexpr std::size_t flush_size = 1 << 20;
// The print lines are handed on in batches of this many rows: a thread started for each
// costs little beside the lines, and two batches bound the memory they hold (some 10 MB).
// The build fills the lines and a batch's task only appends them, so that the two threads
// share the work about evenly; with batches of 1,024 rows and the lines filled by the
// task, a million rows took 5 to 14% longer than on one long-lived print thread.
constexpr std::size_t print_batch_rows = 4096;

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
// The batch's task appends the lines the build filled.
void OutputBuild::hand_on(std::optional<Task>& printing, PrintBatch& filled, PrintBatch& handed, std::size_t count) {
    if (printing) printing->join();  // rethrows what the batch before threw
    std::swap(filled, handed);
    printing.emplace(stop_, [this, &handed, count](std::stop_token stop) {
        for (std::size_t i = 0; i < count && !stop.stop_requested(); ++i)
            print_(std::span<const input::CellValue>(handed[i]).first(output::lijn_length(year_)));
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
    PrintBatch filling(print_batch_rows, output::init_lijn()), handed(print_batch_rows, output::init_lijn());
    input::FicheRow row;
    output::FicheAmounts amounts;
    std::size_t used = 0;
    std::optional<Task> printing;  // the batch handed on last, until it is joined
    for (std::int64_t volgnr = 1; !stop.stop_requested() && rows->next(row); ++volgnr) {
        // Amounts that do not fit are refused by the checks, so the record is never kept.
        (void)output::compute_fiche_amounts(year_, row, amounts);
        writer_.record(text_, year_, general_, row, volgnr, amounts);
        output::fill_lijn(filling[used], year_, general_, row, volgnr, amounts);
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

}  // namespace app
