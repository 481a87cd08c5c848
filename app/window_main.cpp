// The window program: the start window chooses the input workbook, then the conversion
// run follows in the same thread. Status 0 when the user left from the window, 1 once a
// run has begun, whatever its outcome.

#include <QApplication>
#include <QWidget>

#include "app/run.h"
#include "ui/qt_seams.h"
#include "ui/start_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Only the start window's handlers end the event loop; closing a message box must not.
    application.setQuitOnLastWindowClosed(false);

    app::RunState state;
    QWidget owner;  // stays hidden: it owns every message box
    const app::Seams seams = ui::qt_seams(&owner);

    ui::WindowOutcome outcome = ui::WindowOutcome::open;
    {
        ui::StartWindow window(state, seams, ui::choose_input_file);
        window.show();
        application.exec();
        outcome = window.outcome();
    }  // the window goes with everything in it before the run begins
    if (outcome != ui::WindowOutcome::accepted) return 0;

    app::run_conversion(state, seams);
    return 1;
}
