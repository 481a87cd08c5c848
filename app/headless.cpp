#include "app/headless.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "app/choice.h"
#include "app/guarded.h"
#include "app/paths.h"
#include "fiche_version.h"
#include "files/files.h"
#include "files/platform.h"

namespace app {
namespace {

constexpr std::string_view usage =
    "gebruik: fiche28110-convert [--strikt] INVOERBESTAND.xlsx\n"
    "Controleert het Excel bestand met de fiches 281.10 en maakt, als er geen fouten zijn,\n"
    "de aangifte (XML, vanaf inkomstenjaar 2026 JSON Lines: .jsonl) en het GEN_PRINT bestand\n"
    "aan naast het invoerbestand.\n"
    "Het afdruksjabloon 28110_GEN_PRINT.xlsx moet in dezelfde map staan.\n"
    "--strikt: weigert ook wat de administratie bij het opladen weigert en de eigen regels\n"
    "doorlaten (controlecijfers, datum in dienst na datum uit dienst, ...), zoals\n"
    "[CONTROLE] strikt = ja in Fiche28110.ini.\n"
    "Afsluitcode: 0 aangemaakt, 1 fouten in het Excel bestand (zie Fische28110_ERROR.txt),\n"
    "2 elke andere fout.\n";

ui::Date local_today() {
    const std::tm local = files::local_time(std::time(nullptr));
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// What one command line asks for: the workbook, and how to run it.
struct Request {
    std::filesystem::path input;
    bool strict = false;  // --strikt
    SpeedPaths speed;
};

// Checks and converts one input workbook. Its path is made whole and given "/" between
// folders, as the file dialog of the window program gives it.
int convert_file(const Request& request, const ui::Seams& seams, std::ostream& out) {
    RunState state;
    state.strict_asked = request.strict;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(request.input, ec);
    state.filename = ec ? request.input : files::generic_path(absolute.lexically_normal());

    if (check_choice(state, seams) != ui::Choice::accepted) return exit_failed;

    // The clerk waits for nothing here: the pause only matters in front of a window.
    ui::Seams run_seams = seams;
    run_seams.pause = [](int) {};
    switch (run_conversion(state, run_seams, request.speed)) {
        case RunOutcome::converted:
            for (const std::filesystem::path& written : state.written) out << files::generic_text(written) << '\n';
            return exit_converted;
        case RunOutcome::input_errors: return exit_input_errors;
        case RunOutcome::failed: break;
    }
    return exit_failed;
}

}  // namespace

ui::Seams headless_seams(std::ostream& err) {
    auto box = [&err](std::string_view title, std::string_view text) {
        err << title << ": " << text << '\n';
        err.flush();
    };
    return ui::Seams{box, box, local_today,
                 [](int seconds) { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }};
}

int convert_command(std::span<const std::filesystem::path> args, const ui::Seams& seams, const SpeedPaths& speed,
                    std::ostream& out, std::ostream& err) {
    const std::string option = args.size() == 1 ? files::text(args[0]) : std::string();
    if (option == "--help" || option == "-h") {
        out << usage;
        return exit_converted;
    }
    if (option == "--version") {
        out << "fiche28110-convert " << fiche_version << '\n';
        return exit_converted;
    }
    // --strikt, before or after the workbook, and one workbook.
    bool strict = false;
    const std::filesystem::path* input = nullptr;
    bool usable = !args.empty();
    for (const std::filesystem::path& arg : args) {
        const std::string text = files::text(arg);
        if (text == "--strikt" && !strict) {
            strict = true;
        } else if (input == nullptr && !text.empty() && !text.starts_with("-")) {
            input = &arg;
        } else {
            usable = false;
        }
    }
    if (!usable || input == nullptr) {
        err << usage;
        return exit_failed;
    }

    const Request request{*input, strict, speed};
    return guarded(seams, exit_failed, [&] { return convert_file(request, seams, out); });
}

}  // namespace app
