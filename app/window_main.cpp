// The window program: the start window chooses the input workbook, then the conversion
// run follows in the same thread. Status 0 when the user left from the window, 1 once a
// run has begun, whatever its outcome. The speed paths are read once, from the environment
// (FICHE28110_PLAIN, app/speed_paths.h), as the program starts.

#include <filesystem>

#include "app/choice.h"
#include "app/guarded.h"
#include "app/run.h"
#include "app/speed_paths.h"
#include "ui/window.h"

namespace {

int window_program(ui::Desktop& desktop, const app::SpeedPaths& speed) {
    const ui::Seams seams = desktop.seams();
    app::RunState state;
    // The check runs inside the window's event handling, which no exception may cross.
    const ui::VetChoice vet = [&](const std::filesystem::path& chosen) {
        return app::guarded(seams, ui::Choice::refused, [&] {
            state.filename = chosen;
            return app::check_choice(state, seams);
        });
    };
    if (desktop.start_window(vet) != ui::WindowOutcome::accepted) return 0;

    app::guarded(seams, app::RunOutcome::failed, [&] { return app::run_conversion(state, seams, speed); });
    return 1;
}

}  // namespace

// A Windows program of the window subsystem enters here too: MinGW's start-up calls main
// when the program defines no WinMain.
int main(int argc, char** argv) {
    const app::SpeedPaths speed = app::speed_paths_from_environment();
    ui::Desktop desktop(argc, argv);
    return window_program(desktop, speed);
}
