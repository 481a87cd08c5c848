// The start window: the four steps of use, the logo, and the buttons that choose the input
// workbook or leave. Its outcome tells main whether the conversion run follows.
#pragma once

#include <QWidget>

#include <functional>

#include "ui/seams.h"
#include "ui/window.h"

namespace ui {

// Asks the user for the input workbook, modal over `parent`; an empty text when cancelled.
using ChooseFile = std::function<QString(QWidget* parent)>;

// A class because Qt wants one for the close box; the rest is plain handlers.
class StartWindow : public QWidget {
    Q_OBJECT

public:
    // The open button asks `choose_file` and hands the answer to `vet`, which shows the
    // boxes of a refused choice.
    StartWindow(VetChoice vet, ChooseFile choose_file);

    WindowOutcome outcome() const { return outcome_; }

    void callback();  // button 1: choose, vet, and hand over or stay
    void quit();      // hand over to the conversion run
    void verlaat();   // leave without a run

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void end(WindowOutcome outcome);

    VetChoice vet_;
    ChooseFile choose_file_;
    WindowOutcome outcome_ = WindowOutcome::open;
};

}  // namespace ui
