// The one way an unforeseen failure (memory exhausted, a library failing) ends: in a box,
// rather than a process that vanishes without a word.
#pragma once

#include <exception>

#include "app/messages.h"
#include "app/run.h"

namespace app {

// Runs `step` and gives its result. Should it throw, the box "Onverwachte fout" says what
// went wrong and `instead` is the result. Files already replaced stay whole; temporary files
// are removed as the exception passes. For the places no exception may pass: the programs'
// entry and the window's event handling.
template <class Result, class Step>
Result guarded(const ui::Seams& seams, Result instead, Step&& step) {
    try {
        return step();
    } catch (const std::exception& e) {
        seams.error_box(messages::unexpected_title, messages::unexpected_text(e.what()));
        return instead;
    }
}

}  // namespace app
