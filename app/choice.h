// What both programs check of a chosen file before a run may start.
#pragma once

#include "app/run.h"

namespace app {

// The checks of a chosen file that need no window: empty choice, extension, settings file
// and log, print template present, and the print workbook that would overwrite the
// template. Shows its boxes through `seams`.
[[nodiscard]] ui::Choice check_choice(RunState& state, const ui::Seams& seams);

}  // namespace app
