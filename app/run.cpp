// The conversion run, step by step: read, check, then either stop with the error report
// or write the declaration and the print workbook.
#include "app/run.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/leftovers.h"
#include "app/messages.h"
#include "app/paths.h"
#include "app/output_build.h"
#include "fields/catalogue.h"
#include "fields/elements.h"
#include "files/files.h"
#include "input/conversions.h"
#include "input/fiche_row.h"
#include "input/general_data.h"
#include "input/sheet_copy.h"
#include "output/declaration.h"
#include "output/safe_file.h"
#include "settings/debug_log.h"
#include "validation/declaration_lengths.h"
#include "validation/error_report.h"
#include "validation/sheet_checks.h"
#include "xlsx/append_rows.h"
#include "xlsx/workbook.h"

namespace app {
namespace {

RunOutcome fail(const Seams& seams, std::string_view title, std::string_view text) {
    seams.info_box(title, text);
    return RunOutcome::failed;
}

// The checks of the general data and of the fiche rows. A report that cannot be written (a
// full disk, a file in the way) can tell the clerk nothing more, so the checks stop at the
// first line that did not reach it. Values that pass their rules are then held to the
// administration's limits on the texts they become, so that no declaration is made that
// the upload would refuse. Each returns nullopt when every check ran, else the outcome to
// end with.
std::optional<RunOutcome> check_general(const input::GeneralData& general, validation::Checking checking,
                                        fields::DeclarationTexts& texts, validation::ErrorReport& report,
                                        const Seams& seams) {
    validation::check_general_data(report, general, checking);
    if (report.lines == 0) {
        output::general_texts(general, texts);
        validation::check_general_lengths(report, general, texts);
    }
    if (report.error) return fail(seams, messages::report_title, validation::to_dutch(report.error));
    seams.info_box(messages::validation_title, messages::validation_text);
    return std::nullopt;
}

// The fiche rows' checks tell `build` how far the rows passed, or that one failed.
std::optional<RunOutcome> check_fiches(const xlsx::Workbook& workbook, const input::SheetCopy* fiche_copy,
                                       const fields::IncomeYear& year, validation::Checking checking,
                                       fields::DeclarationTexts& texts,
                                       validation::ErrorReport& report, OutputBuild& build, const Seams& seams) {
    input::ReadError error;
    auto rows = input::FicheRows::open(workbook, year.schema_28110.size(), error, fiche_copy);
    if (!rows) return fail(seams, messages::unreadable_input_title, messages::error_text(error));
    input::FicheRow row;
    output::ControlTotals totals;
    bool totals_fit = true;
    std::size_t count = 0;
    std::uint32_t last_row = 0;
    const auto check_row = [&](const input::FicheRow& checked, std::size_t sequence) {
        const std::size_t lines_before = report.lines;
        validation::check_fiche_row(report, year, checked, checking);
        if (report.lines != lines_before) return;
        // A row that passed its checks: its record's texts against the lengths, then its
        // part of the control totals (false once a total no longer fits: the amounts are
        // then too long for the declaration already).
        const auto volgnr = static_cast<std::int64_t>(sequence);
        output::FicheAmounts amounts;
        const bool amounts_fit = output::compute_fiche_amounts(year, checked, amounts, false);
        output::fiche_texts(year, checked, volgnr, amounts, texts);
        validation::check_fiche_lengths(report, checked, texts);
        totals_fit = amounts_fit && output::add_to_totals(totals, volgnr, amounts) && totals_fit;
    };
    // Wholly empty rows are only counted until their run ends. An empty row's lines depend
    // on nothing but its row number, so a short run is checked row by row then, in its
    // place in the report, and a long one gets one line instead.
    std::uint32_t empty_rows = 0;  // the last rows seen, all empty, not yet checked
    const auto end_empty_run = [&] {
        if (empty_rows == 0) return;
        const std::uint32_t first = last_row - empty_rows + 1;
        if (empty_rows <= validation::longest_listed_empty_run) {
            input::FicheRow empty;
            for (std::uint32_t i = 0; i < empty_rows && !report.error; ++i) {
                empty.rijnr = first + i;
                check_row(empty, count - empty_rows + 1 + i);
            }
        } else {
            validation::check_empty_run(report, first, last_row);
        }
        empty_rows = 0;
    };
    while (!report.error && rows->next(row)) {
        if (input::is_empty_row(row)) {
            ++empty_rows;
        } else {
            end_empty_run();
            if (!report.error) check_row(row, count + 1);
        }
        ++count;
        last_row = row.rijnr;
        if (report.lines > 0) build.give_up();
        else if (empty_rows == 0) build.rows_checked(count);
    }
    if (!report.error) end_empty_run();
    validation::check_fiche_count(report, count);
    if (report.lines == 0 && totals_fit) {
        output::total_texts(totals, texts);
        validation::check_total_lengths(report, texts, input::first_data_row, last_row);
    }
    if (report.error) return fail(seams, messages::report_title, validation::to_dutch(report.error));
    if (rows->error()) return fail(seams, messages::unreadable_input_title, messages::error_text(rows->error()));
    return std::nullopt;
}

}  // namespace

RunOutcome run_conversion(RunState& state, const Seams& seams, const SpeedPaths& speed) {
    const Date today = seams.today();
    const Paths paths = paths_of(state.filename);
    settings::debug_line("path >>>>>>>>>>>>>>>>>>>> %s", files::generic_text(paths.folder));
    settings::debug_line("inputfile >>>>>>>>>>>>>>>>>>>> %s", files::text(paths.file_name));
    settings::debug_line("loglevel  >>>>>>>>>>>>>>>>>>>> %s", state.loglevel);
    if (state.strict) settings::debug_line("controle  >>>>>>>>>>>>>>>>>>>> %s", "strikt");
    const auto checking = state.strict ? validation::Checking::strict : validation::Checking::normal;

    std::error_code ec;
    std::filesystem::current_path(paths.folder, ec);
    if (ec) return fail(seams, messages::folder_title, messages::folder_unusable_text(paths.folder));
    sweep_leftovers(paths.folder);

    xlsx::Error error;
    auto workbook = xlsx::Workbook::open(state.filename, error, xlsx::ReadOptions{.scanner = speed.scanner});
    if (!workbook) return fail(seams, messages::unreadable_input_title, messages::error_text(error));
    if (workbook->sheet_count() < 2) return fail(seams, messages::unreadable_input_title, messages::too_few_sheets_text);

    auto print = xlsx::RowAppender::open(paths.print_template, paths.folder, error);
    if (!print) return fail(seams, messages::unreadable_template_title, messages::error_text(error));

    input::GeneralData general;
    general.v0011_aanmaakdatum = input::write_date({.year = today.year, .month = today.month, .day = today.day});
    settings::debug_line(std::string(fields::el::v0011_aanmaakdatum.name) + " %s", general.v0011_aanmaakdatum);
    if (!input::read_general_data(*workbook, general, error))
        return fail(seams, messages::unreadable_input_title, messages::error_text(error));
    settings::debug_line("Value of inkomstenjaar: %s", input::value_text(general.v0002_inkomstenjaar));
    settings::debug_line("Value of " + std::string(fields::el::v0010_bestandtype.name) + ": %s",
                         input::value_text(general.v0010_bestandtype));

    // The fiche sheet is read through once before any file is touched, so that a sheet
    // damaged halfway is refused with the folder as it was. The checks and the output
    // then read the compact copy made on the way, rather than inflating and parsing the
    // sheet twice more; without one (the folder takes no temporary file) they read the
    // sheet itself.
    // The year in C3 decides which columns are read and what they feed.
    const fields::IncomeYear& year = fields::income_year_of(general.v0002_inkomstenjaar);
    const input::ReadThrough fiche = input::SheetCopy::make(*workbook, input::fiche_sheet_index,
                                                            input::first_data_row, year.schema_28110.size(),
                                                            paths.folder, speed.copy);
    if (fiche.error) return fail(seams, messages::unreadable_input_title, messages::error_text(fiche.error));
    const input::SheetCopy* copy = fiche.copy ? &*fiche.copy : nullptr;

    validation::ErrorReport report;
    report.path = paths.report;
    validation::ReportError report_error;
    if (!validation::remove_stale_report(report.path, report_error))
        return fail(seams, messages::report_title, validation::to_dutch(report_error));

    fields::DeclarationTexts texts;
    if (auto stop = check_general(general, checking, texts, report, seams)) return *stop;
    // Once the general data passed, the outputs are built beside the fiche checks, a row
    // behind them; the build is given up (and its temporary files removed) when they fail.
    // The diagnostic log records the steps in their order: with it open, one thread does all.
    const bool threads = speed.outputs && speed.print && !settings::debug_enabled();
    OutputBuild build(*workbook, copy, year, general, paths.xml, *print, threads && report.lines == 0);
    const std::optional<RunOutcome> checks_stopped = check_fiches(*workbook, copy, year, checking, texts, report, build, seams);
    if (validation::found_errors(report)) state.Fout = true;
    if (checks_stopped) return *checks_stopped;
    if (state.Fout) {
        seams.error_box(messages::errors_title, messages::errors_text);
        seams.pause(2);
        return RunOutcome::input_errors;
    }

    BuiltOutputs built = build.finish();
    switch (built.stop) {
        case BuiltOutputs::Stop::none: break;
        case BuiltOutputs::Stop::xml_not_created:
            state.Fout = true;
            return fail(seams, messages::write_failed_title, messages::write_failed_text(paths.xml));
        case BuiltOutputs::Stop::unreadable:
            return fail(seams, messages::unreadable_input_title, messages::error_text(built.error));
        case BuiltOutputs::Stop::totals_too_large:
            state.Fout = true;
            return fail(seams, messages::totals_title, messages::totals_text);
    }
    output::SafeFile& xml = *built.xml;
    if (settings::debug_enabled()) {
        xml.flush();
        settings::debug_line_from_file("result  %s", xml.temp_path());
    }
    settings::debug_line("Fout: -> %s", state.Fout ? "True" : "False");
    // The declaration goes to the disk while the print workbook is packed; a failure of
    // either shows below, in their order.
    const auto pack_print = [&print, &paths] {
        xlsx::Error kept;  // the appender keeps it too, and save reports it
        (void)print->pack(paths.print_workbook, kept);
    };
    flush_to_disk_while(xml, pack_print, threads);
    if (!xml.commit()) {
        state.Fout = true;
        return fail(seams, messages::write_failed_title, messages::write_failed_text(paths.xml));
    }
    // A print line that could not be kept fails the save like a file in use would.
    if (!print->save(paths.print_workbook, error)) {
        state.Fout = true;
        return fail(seams, messages::write_failed_title, messages::write_failed_text(paths.print_workbook));
    }
    seams.info_box(messages::done_title, messages::done_text(paths.xml, paths.print_workbook));
    return RunOutcome::converted;
}

}  // namespace app
