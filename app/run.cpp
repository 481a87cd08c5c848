// The conversion run, step by step: read, check, then either stop with the error report
// or write the declaration and the print workbook.
#include "app/run.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "app/fiche_checks.h"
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
#include "output/safe_file.h"
#include "output/writer.h"
#include "settings/debug_log.h"
#include "validation/declaration_lengths.h"
#include "validation/error_report.h"
#include "validation/sheet_checks.h"
#include "xlsx/append_rows.h"
#include "xlsx/workbook.h"

namespace app {
namespace {

RunOutcome fail(const ui::Seams& seams, std::string_view title, std::string_view text) {
    seams.info_box(title, text);
    return RunOutcome::failed;
}

// What the run has read and opened by the time the checks begin.
struct Sources {
    const xlsx::Workbook& workbook;
    const input::SheetCopy* copy;  // the fiche sheet's compact copy, if the folder took one
    xlsx::RowAppender& print;      // the print sheet, to append the print lines to
    const input::GeneralData& general;
    const fields::IncomeYear& year;
};

// The checks of the general data and of the fiche rows. A report that cannot be written (a
// full disk, a file in the way) can tell the clerk nothing more, so the checks stop at the
// first line that did not reach it. Values that pass their rules are then held to the
// administration's limits on the texts they become, so that no declaration is made that
// the upload would refuse. Each returns nullopt when every check ran, else the outcome to
// end with.
std::optional<RunOutcome> check_general(const fields::IncomeYear& year, const input::GeneralData& general,
                                        validation::Checking checking, const output::Writer& writer,
                                        validation::ErrorReport& report, const ui::Seams& seams) {
    validation::check_general_data(report, year, general, checking, writer.first_uncarried);
    if (report.lines == 0) {
        fields::DeclarationTexts texts;
        writer.general_texts(general, texts);
        validation::check_general_lengths(report, general, texts);
    }
    if (report.error) return fail(seams, messages::report_title, validation::to_dutch(report.error));
    seams.info_box(messages::validation_title, messages::validation_text);
    return std::nullopt;
}

// The fiche rows, each handed to the checks as it is read. The build beside them is stopped
// as soon as the checks know of an error: what it made is then never kept.
std::optional<RunOutcome> check_fiches(const Sources& sources, FicheChecks& checks, validation::ErrorReport& report,
                                       OutputBuild& build, const ui::Seams& seams) {
    input::ReadError error;
    auto rows = input::FicheRows::open(sources.workbook, sources.year.schema_28110.size(), error, sources.copy);
    if (!rows) return fail(seams, messages::unreadable_input_title, messages::error_text(error));
    input::FicheRow row;
    while (!report.error && rows->next(row)) {
        checks.row(row);
        if (checks.failed()) build.stop();
    }
    checks.finish();
    if (report.error) return fail(seams, messages::report_title, validation::to_dutch(report.error));
    if (rows->error()) return fail(seams, messages::unreadable_input_title, messages::error_text(rows->error()));
    return std::nullopt;
}

// The checks passed: the declaration, closed by the build, is committed and the print
// workbook saved, or the run says why not.
RunOutcome write_outputs(RunState& state, const ui::Seams& seams, const Paths& paths,
                         const std::filesystem::path& declaration_path, BuiltOutputs built,
                         xlsx::RowAppender& print) {
    switch (built.stop) {
        case BuiltOutputs::Stop::none: break;
        case BuiltOutputs::Stop::stopped:  // only for errors, which ended the run above
            return RunOutcome::input_errors;
        case BuiltOutputs::Stop::not_created:
            state.Fout = true;
            return fail(seams, messages::write_failed_title, messages::write_failed_text(declaration_path));
        case BuiltOutputs::Stop::unreadable:
            return fail(seams, messages::unreadable_input_title, messages::error_text(built.error));
    }
    output::SafeFile& declaration = *built.declaration;
    if (settings::debug_enabled()) {
        declaration.flush();
        settings::debug_line_from_file("result  %s", declaration.temp_path());
    }
    settings::debug_line("Fout: -> %s", state.Fout ? "True" : "False");
    // The print workbook is packed into its temporary file before the declaration is
    // committed, so that the two commits follow each other closely; a failure of either
    // shows below, in their order.
    xlsx::Error kept;  // the appender keeps it too, and save reports it
    (void)print.pack(paths.print_workbook, kept);
    if (!declaration.commit()) {
        state.Fout = true;
        return fail(seams, messages::write_failed_title, messages::write_failed_text(declaration_path));
    }
    // A print line that could not be kept fails the save like a file in use would.
    xlsx::Error error;
    if (!print.save(paths.print_workbook, error)) {
        state.Fout = true;
        return fail(seams, messages::write_failed_title, messages::write_failed_text(paths.print_workbook));
    }
    state.written = {declaration_path, paths.print_workbook};
    seams.info_box(messages::done_title, messages::done_text(declaration_path, paths.print_workbook));
    return RunOutcome::converted;
}

// The fiche checks with the outputs built beside them, then the outputs kept, or the run
// says why not. The general data passed its checks.
RunOutcome check_and_write(RunState& state, const ui::Seams& seams, const Paths& paths, const Sources& sources,
                           validation::Checking checking, validation::ErrorReport& report, const SpeedPaths& speed) {
    const output::Writer& writer = output::writer_of(sources.year);
    const std::filesystem::path declaration_path = declaration_path_of(state.filename, writer);
    // The outputs are built beside the fiche checks and stopped at their first error (and
    // their temporary files removed). The diagnostic log has one writer and records the
    // steps in their order: with it open, one thread does all.
    SpeedPaths threads = speed;
    if (settings::debug_enabled() || report.lines > 0) threads.outputs = threads.print = false;
    const auto append_line = [&appender = sources.print](std::span<const input::CellValue> line) {
        (void)appender.append(line);  // a line not kept fails the save, which the run reports there
    };
    OutputBuild build(sources.workbook, sources.copy, sources.year, sources.general, declaration_path, append_line,
                      threads);
    FicheChecks checks(sources.year, sources.general, checking, writer, report);
    const std::optional<RunOutcome> checks_stopped = check_fiches(sources, checks, report, build, seams);
    if (validation::found_errors(report)) state.Fout = true;
    if (checks_stopped) return *checks_stopped;
    if (state.Fout) {
        seams.error_box(messages::errors_title, messages::errors_text);
        seams.pause(2);
        return RunOutcome::input_errors;
    }
    // Totals that no longer fit a 64-bit integer are far too long for the declaration.
    const std::optional<output::ControlTotals> totals = checks.totals();
    if (!totals) {
        state.Fout = true;
        return fail(seams, messages::totals_title, messages::totals_text);
    }
    return write_outputs(state, seams, paths, declaration_path, build.finish(*totals), sources.print);
}

void log_start(const RunState& state, const Paths& paths) {
    settings::debug_line("path >>>>>>>>>>>>>>>>>>>> %s", files::generic_text(paths.folder));
    settings::debug_line("inputfile >>>>>>>>>>>>>>>>>>>> %s", files::text(paths.file_name));
    settings::debug_line("loglevel  >>>>>>>>>>>>>>>>>>>> %s", state.loglevel);
    if (state.strict) settings::debug_line("controle  >>>>>>>>>>>>>>>>>>>> %s", "strikt");
}

}  // namespace

RunOutcome run_conversion(RunState& state, const ui::Seams& seams, const SpeedPaths& speed) {
    const ui::Date today = seams.today();
    const Paths paths = paths_of(state.filename);
    log_start(state, paths);
    const auto checking = state.strict ? validation::Checking::strict : validation::Checking::normal;

    std::error_code ec;
    std::filesystem::current_path(paths.folder, ec);
    if (ec) return fail(seams, messages::folder_title, messages::folder_unusable_text(paths.folder));
    sweep_leftovers(paths.folder);

    xlsx::Error error;
    auto workbook = xlsx::Workbook::open(state.filename, error, xlsx::ReadOptions{.scanner = speed.scanner});
    if (!workbook) return fail(seams, messages::unreadable_input_title, messages::error_text(error));
    if (workbook->sheet_count() < 2)
        return fail(seams, messages::unreadable_input_title, messages::too_few_sheets_text);

    const xlsx::TemporaryNames print_names{.rows_prefix = scratch::print_rows.prefix,
                                           .package_prefix = scratch::print_workbook.prefix};
    auto print = xlsx::RowAppender::open(paths.print_template, paths.folder, print_names, error);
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
    // The year in C3 decides which columns are read, what they feed and in which format.
    const fields::IncomeYear& year = fields::income_year_of(general.v0002_inkomstenjaar);
    const input::ReadThrough fiche = input::SheetCopy::make(*workbook, input::fiche_sheet_index,
                                                            input::first_data_row, year.schema_28110.size(),
                                                            paths.folder, scratch::fiche_copy.prefix, speed.copy);
    if (fiche.error) return fail(seams, messages::unreadable_input_title, messages::error_text(fiche.error));
    const Sources sources{*workbook, fiche.copy ? &*fiche.copy : nullptr, *print, general, year};

    validation::ErrorReport report;
    report.path = paths.report;
    validation::ReportError report_error;
    if (!validation::remove_stale_report(report.path, report_error))
        return fail(seams, messages::report_title, validation::to_dutch(report_error));

    if (auto stop = check_general(year, general, checking, output::writer_of(year), report, seams)) return *stop;
    return check_and_write(state, seams, paths, sources, checking, report, speed);
}

}  // namespace app
