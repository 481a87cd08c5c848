// A whole headless run on any bytes as the input workbook, beside a valid print template.
#include <expat.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/paths.h"
#include "files/files.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"
#include "templates/print_template.h"
#include "tests/support/recording_seams.h"
#include "tests/support/sheet_rows.h"
#include "xlsx/workbook.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// The paths one run may read or write, with the template's bytes as first written, to compare
// against after each run.
struct RunFolder {
    fs::path folder;
    fs::path input, print_template, xml, print_workbook, report;
    std::string template_bytes;
};

// Sets the folder up on the first call and hands out the same one afterwards, so the template is
// written once per process and not once per input.
const RunFolder& run_folder() {
    static const RunFolder run = [] {
        RunFolder r;
        r.folder = scratch_folder() / "run";
        fs::create_directories(r.folder);
        r.input = r.folder / "lonen.xlsx";
        const app::Paths paths = app::paths_of(r.input);
        r.print_template = paths.print_template;
        // The checks look for the declaration at this one path, made with the writer of the first
        // income year, whatever year the input names.
        r.xml = app::declaration_path_of(r.input, output::writer_of(fields::income_years.front()));
        r.print_workbook = paths.print_workbook;
        r.report = paths.report;
        require(templates::write_print_template(r.print_template), "the print template can be written");
        r.template_bytes = read_bytes(r.print_template);
        return r;
    }();
    return run;
}

// Parses the text in one call. XML_TRUE marks it as the last piece, so an element left open is an
// error; a text too long for expat's int length is refused before the cast.
bool well_formed_xml(const std::string& text) {
    struct Free {
        void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
    };
    std::unique_ptr<XML_ParserStruct, Free> parser(XML_ParserCreate("UTF-8"));
    return parser && text.size() < INT_MAX &&
           XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
}

// Counts matches that do not overlap: "aa" occurs twice in "aaaa". `what` must not be empty, or
// the search would stay at one place for ever.
std::size_t count_of(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// The rows of the print workbook's first sheet; nothing when it cannot be read whole.
std::optional<std::size_t> print_rows(const fs::path& path) {
    std::size_t rows = 0;
    const fixture::SheetEnd end = fixture::stream_rows(path, 0, [&rows](const xlsx::Row&) { ++rows; });
    if (!end.opened || end.sheet_count == 0 || end.error) return std::nullopt;
    return rows;
}

}  // namespace

// Clears the folder, writes the input, converts it with recording seams in place of the real ones,
// and then holds the result against what its exit status promises. A broken promise aborts in
// require, so an Outcome comes back only when the checks held.
Outcome run_headless(std::string_view bytes) {
    const RunFolder& run = run_folder();
    // Every input meets the same folder: the template and nothing else.
    for (const auto& entry : fs::directory_iterator(run.folder))
        if (entry.path() != run.print_template) fs::remove_all(entry.path());
    write_bytes(run.input, bytes);

    fixture::RecordingSeams recorded;
    const std::vector<fs::path> args{run.input};
    std::ostringstream out, err;
    Outcome outcome;
    // The run makes the input folder the working folder; the fuzzer's own paths may be
    // relative to the one it started in.
    const fs::path working_folder = fs::current_path();
    outcome.status = app::convert_command(args, recorded.seams(), app::SpeedPaths{}, out, err);
    fs::current_path(working_folder);
    outcome.accepted = outcome.status == app::exit_converted;

    // The checks before the switch hold for every exit status; those inside it depend on how the
    // run ended.
    require(read_bytes(run.input) == bytes, "the input workbook is never changed");
    require(read_bytes(run.print_template) == run.template_bytes, "the print template is never changed");
    // What may exist after a run. Which of these files must exist is settled per status below.
    const std::set<fs::path> ours = {run.input, run.print_template, run.xml, run.print_workbook, run.report};
    for (const auto& entry : fs::directory_iterator(run.folder))
        require(ours.contains(entry.path()), "no temporary file is left behind");
    const std::vector<std::string>& boxes = recorded.boxes;
    // Also guards the calls of boxes.back() below, which need at least one box.
    require(!boxes.empty(), "the clerk is told how the run ended");

    switch (outcome.status) {
        case app::exit_converted: {
            require(fs::exists(run.xml) && fs::exists(run.print_workbook) && !fs::exists(run.report),
                    "a converted workbook gives both outputs and no report");
            // The whole output is compared, so the order counts (declaration first) and an extra
            // line fails as well.
            require(out.str() == files::generic_text(run.xml) + "\n" + files::generic_text(run.print_workbook) + "\n",
                    "a converted workbook prints both paths");
            const std::string xml = read_bytes(run.xml);
            require(well_formed_xml(xml), "the declaration is well-formed XML");
            // The template has one header row; every print line holds at least its number.
            const std::optional<std::size_t> rows = print_rows(run.print_workbook);
            // Two fiches must give three rows. The closing tag has a slash after its bracket, so
            // the search finds opening tags only. A print workbook that cannot be read whole fails
            // here too.
            require(rows && *rows == 1 + count_of(xml, "<Fiche28110>"),
                    "the print workbook reads back with one line per fiche");
            break;
        }
        case app::exit_input_errors:
            require(fs::exists(run.report) && !fs::exists(run.xml) && !fs::exists(run.print_workbook),
                    "a workbook with errors gives only the report");
            // The bar belongs to the match, so that everything before it must be exactly this
            // text.
            require(boxes.back().starts_with("Fouten gevonden|"), "the run with errors ends in the error box");
            break;
        case app::exit_failed:
            require(!fs::exists(run.report) && !fs::exists(run.print_workbook),
                    "a failed run leaves no report and no print workbook");
            // A declaration left behind is accepted only when the last box names the print
            // workbook itself; the same message about another file does not excuse it.
            require(!fs::exists(run.xml) ||
                        boxes.back() == "Kan bestand niet aanmaken, bestand is in gebruik|" +
                                            files::generic_text(run.print_workbook),
                    "a declaration stays only when the print workbook failed after it");
            require(out.str().empty(), "a failed run prints no paths");
            break;
        // Any other status is a broken promise in itself, so a new exit code needs its own case
        // here.
        default: require(false, "the exit status is 0, 1 or 2");
    }
    return outcome;
}

}  // namespace fuzz
