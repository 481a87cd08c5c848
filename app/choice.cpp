// Vetting a chosen input file before the run starts.
#include "app/choice.h"

#include <filesystem>
#include <string>

#include "app/messages.h"
#include "app/paths.h"
#include "app/run.h"
#include "settings/debug_log.h"
#include "settings/settings_file.h"

namespace app {
namespace {

bool is_file(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The settings step: with a settings file in the folder, read the level, open the log, and
// make the run strict when the file says so.
// Returns false (after saying why) when the settings or the log cannot be used.
bool settings_step(RunState& state, const Paths& paths, const ui::Seams& seams) {
    // A workbook chosen after another is judged by its own folder's file.
    state.strict = state.strict_asked;
    if (!is_file(paths.settings)) return true;
    settings::Settings read;
    settings::SettingsError error;
    if (!settings::read_settings(paths.settings, read, error)) {
        seams.info_box(messages::settings_title, settings::to_dutch(error));
        return false;
    }
    const std::string& level = read.level;
    state.loglevel = level;
    state.strict = state.strict_asked || read.strict;
    // An unknown level name (lower case included) counts as a missing key: the log is
    // not opened, so a corrected file works on the next choice.
    if (!settings::is_level_name(level)) {
        seams.info_box(messages::settings_title, messages::unknown_loglevel_text(level, paths.settings));
        return false;
    }
    if (!settings::open_debug_log(paths.log, level)) {
        seams.info_box(messages::settings_title, messages::log_unusable_text(paths.log));
        return false;
    }
    return true;
}

}  // namespace

ui::Choice check_choice(RunState& state, const ui::Seams& seams) {
    if (state.filename.empty()) {
        seams.info_box(messages::empty_choice_title, messages::empty_choice_text);
        return ui::Choice::refused;
    }
    const std::filesystem::path ext = extension_of(state.filename);
    if (ext != ".xlsx" && ext != ".xls") {
        seams.info_box(messages::wrong_file_title, messages::wrong_file_text);
        return ui::Choice::refused;
    }
    const Paths paths = paths_of(state.filename);
    if (!settings_step(state, paths, seams)) return ui::Choice::refused;

    if (!is_file(paths.print_template)) {
        seams.info_box(messages::no_template_title, messages::no_template_text(state.filename));
        return ui::Choice::leave;
    }
    // An input called 28110.xlsx would have the print workbook overwrite the template.
    std::error_code ec;
    if (std::filesystem::equivalent(paths.print_workbook, paths.print_template, ec)) {
        seams.info_box(messages::template_clash_title, messages::template_clash_text);
        return ui::Choice::refused;
    }
    return ui::Choice::accepted;
}

}  // namespace app
