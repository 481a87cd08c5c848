// The window program's desktop, the same for every toolkit: Qt on Linux (ui/qt/), plain
// Win32 on Windows (ui/win32/). app/window_main.cpp wires the run to it.
#pragma once

#include <memory>

#include "ui/seams.h"

namespace ui {

enum class WindowOutcome {
    open,      // still waiting for the user
    accepted,  // a workbook was chosen and vetted: the conversion run follows
    left,      // "Verlaten", the close box or a missing print template: status 0
};

// The toolkit for the life of the process, and the hidden window that owns every message
// box. A class because the toolkit must be set up before and torn down after all else;
// make exactly one, first.
class Desktop {
public:
    Desktop(int& argc, char** argv);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Boxes modal over the hidden owner, the local date and a real pause.
    Seams seams() const;

    // Shows the start window and runs its event loop until a handler closes it. The open
    // button asks for a file and hands it to `vet`; the window is gone when this returns.
    WindowOutcome start_window(const VetChoice& vet);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace ui
