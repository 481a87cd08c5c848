// What the choice and the run need from the desktop, in plain types: the window program
// fills these from its toolkit, the headless command and the tests from anything else.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

struct Date {
    int year;
    int month;
    int day;
};

// Everything the run needs from the outside world, so that every path runs without a
// window, a clock or a real pause.
struct Seams {
    // A modal information box; returns when the user has closed it.
    std::function<void(std::string_view title, std::string_view text)> info_box;
    // The modal error box of the stop on input errors.
    std::function<void(std::string_view title, std::string_view text)> error_box;
    // The local date at the start of the run.
    std::function<Date()> today;
    // Waits whole seconds.
    std::function<void(int seconds)> pause;
};

// The outcome of vetting a chosen file before the run.
enum class Choice {
    accepted,  // go on with the run
    refused,   // a box said why; the start window stays open
    leave,     // the print template is missing: the process ends with status 0
};

// Vets the file the dialog gave ("/" between folders; empty when cancelled), showing its
// own boxes. The start window knows nothing else of the run.
using VetChoice = std::function<Choice(const std::filesystem::path& chosen)>;

}  // namespace ui
