// The window program: the start window chooses the input workbook, then the conversion
// run follows in the same thread. Status 0 when the user left from the window, 1 once a
// run has begun, whatever its outcome.

#include "app/choice.h"
#include "app/guarded.h"
#include "app/run.h"
#include "ui/window.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

int window_program(ui::Desktop& desktop) {
    const app::Seams seams = desktop.seams();
    app::RunState state;
    // The check runs inside the window's event handling, which no exception may cross.
    const ui::VetChoice vet = [&](const std::string& filename) {
        return app::guarded(seams, app::Choice::refused, [&] {
            state.filename = filename;
            return app::check_choice(state, seams);
        });
    };
    if (desktop.start_window(vet) != ui::WindowOutcome::accepted) return 0;

    app::guarded(seams, app::RunOutcome::failed, [&] { return app::run_conversion(state, seams); });
    return 1;
}

}  // namespace

#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    ui::Desktop desktop(argc, nullptr);
    return window_program(desktop);
}
#else
int main(int argc, char** argv) {
    ui::Desktop desktop(argc, argv);
    return window_program(desktop);
}
#endif
