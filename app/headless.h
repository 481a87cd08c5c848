// The headless command: the same choice checks and run as the window program, with
// boxes on stderr as "title: text" and the output paths on stdout.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>

#include "app/run.h"

namespace app {

// Exit statuses of the headless command.
inline constexpr int exit_converted = 0;
inline constexpr int exit_input_errors = 1;
inline constexpr int exit_failed = 2;

// Seams that write every box to `err` and take the date from the local clock.
ui::Seams headless_seams(std::ostream& err);

// Runs `fiche28110-convert` with its arguments (without the program name), as paths,
// taking the speed paths `speed` leaves on.
int convert_command(std::span<const std::filesystem::path> args, const ui::Seams& seams, const SpeedPaths& speed,
                    std::ostream& out, std::ostream& err);

}  // namespace app
