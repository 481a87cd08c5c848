// fiche28110-convert INPUT: converts one workbook without a window. The speed paths are
// read here, once, from the environment (FICHE28110_PLAIN, app/speed_paths.h).
#include <filesystem>
#include <vector>

#include "app/headless.h"
#include "app/speed_paths.h"
#include "files/files.h"
#include "files/platform.h"

// The arguments come as paths from files::arguments, which on Windows reads the wide
// command line (the narrow one is in the ANSI code page), and go on as paths.
int main(int argc, char** argv) {
    const std::vector<std::filesystem::path> args = files::arguments(argc, argv);
    files::Console console;
    return app::convert_command(args, app::headless_seams(console.err()), app::speed_paths_from_environment(),
                                console.out(), console.err());
}
