// The desktop under Qt: the application object, the hidden owner of the boxes, and the
// start window with Qt's own file dialog.
#include <QApplication>
#include <QWidget>

#include "ui/qt/qt_seams.h"
#include "ui/qt/start_window.h"
#include "ui/window.h"

namespace ui {

struct Desktop::Parts {
    Parts(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
    QWidget owner;  // stays hidden: it owns every message box
};

Desktop::Desktop(int& argc, char** argv) : parts_(std::make_unique<Parts>(argc, argv)) {
    // Only the start window's handlers end the event loop; closing a message box must not.
    parts_->application.setQuitOnLastWindowClosed(false);
}

Desktop::~Desktop() = default;

Seams Desktop::seams() const { return qt_seams(&parts_->owner); }

WindowOutcome Desktop::start_window(const VetChoice& vet) {
    StartWindow window(vet, choose_input_file);
    window.show();
    parts_->application.exec();
    return window.outcome();
}  // the window goes with everything in it before the run begins

}  // namespace ui
