#include "app/output_build.h"

#include <utility>

namespace app {
namespace {

// The declaration text is written to its file in pieces of about this size.
constexpr std::size_t xml_flush_size = 1 << 20;

}  // namespace

OutputBuild::OutputBuild(const xlsx::Workbook& workbook, const input::SheetCopy* copy, const fields::IncomeYear& year,
                         const input::GeneralData& general, std::filesystem::path xml_path, PrintSink print,
                         const SpeedPaths& threads)
    : workbook_(workbook), copy_(copy), year_(year), general_(general), xml_path_(std::move(xml_path)),
      print_(std::move(print)), print_thread_(threads.print) {
    if (!threads.outputs || copy == nullptr) return;
    thread_ = std::jthread([this](std::stop_token stop) {
        try {
            build(stop);
        } catch (...) {
            failure_ = std::current_exception();
        }
    });
    stop_ = thread_.get_stop_source();
}

BuiltOutputs OutputBuild::finish(const output::ControlTotals& totals) {
    if (thread_.joinable()) {
        thread_.join();
        if (failure_) std::rethrow_exception(failure_);
    } else {
        build(stop_.get_token());
    }
    if (stop_.stop_requested()) built_.stop = BuiltOutputs::Stop::stopped;
    if (built_.stop != BuiltOutputs::Stop::none) {
        built_.xml.reset();  // its temporary file goes
        return std::move(built_);
    }
    output::close_document(text_, general_, totals);
    built_.xml->write(text_);
    return std::move(built_);
}

// Every row of the sheet becomes a fiche record and a print line, whether or not the checks
// pass it (they may not have seen it yet); the sequence number is the row's place.
void OutputBuild::build(const std::stop_token& stop) {
    if (stop.stop_requested()) return;
    if (std::optional<output::SafeFile> xml = output::SafeFile::create(xml_path_)) built_.xml.emplace(std::move(*xml));
    if (!built_.xml) {
        built_.stop = BuiltOutputs::Stop::xml_not_created;
        return;
    }
    text_.reserve(xml_flush_size + (1 << 14));
    output::open_document(text_, general_);

    auto rows = input::FicheRows::open(workbook_, year_.schema_28110.size(), built_.error, copy_);
    if (!rows) {
        built_.stop = BuiltOutputs::Stop::unreadable;
        return;
    }
    PrintLines lines(year_, general_, print_, print_thread_, stop);
    for (std::int64_t volgnr = 1; !stop.stop_requested(); ++volgnr) {
        PrintItem& item = lines.next_item();
        if (!rows->next(item.row)) break;
        // Amounts that do not fit are refused by the checks, so the record is never kept.
        (void)output::compute_fiche_amounts(year_, item.row, item.amounts);
        output::append_fiche_record(text_, year_, general_, item.row, volgnr, item.amounts);
        item.volgnr = volgnr;
        if (!lines.add()) return;
        if (text_.size() >= xml_flush_size) {
            built_.xml->write(text_);
            text_.clear();
        }
    }
    if (stop.stop_requested()) return;
    if (rows->error()) {
        built_.error = rows->error();
        built_.stop = BuiltOutputs::Stop::unreadable;
        return;
    }
    lines.finish();
}

void flush_to_disk_while(output::SafeFile& xml, const std::function<void()>& meanwhile, bool own_thread) {
    if (!own_thread) {
        meanwhile();
        xml.flush_to_disk();
        return;
    }
    std::jthread flushing([&xml] { xml.flush_to_disk(); });
    meanwhile();
}

}  // namespace app
