// The outside world of the choice and of the run under Qt: modal message boxes, the
// open-file dialog, the local date and a real pause.
#pragma once

#include <QString>

#include "ui/seams.h"

class QWidget;

namespace ui {

// Seams whose boxes are modal over `owner`, a window the caller keeps hidden so that no
// box has a window of ours behind it. `owner` must outlive the seams.
Seams qt_seams(QWidget* owner);

// The open-file dialog of the choice, modal over `parent`: "Kies bestand", starting at the
// root of the current drive, xlsx files first. An empty text when cancelled.
QString choose_input_file(QWidget* parent);

}  // namespace ui
