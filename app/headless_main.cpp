// fiche28110-convert INPUT: converts one workbook without a window.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless.h"
#include "files/files.h"
#include "files/platform.h"

// The arguments come as paths from files::arguments, which on Windows reads the wide
// command line (the narrow one is in the ANSI code page), and go on as UTF-8 text, like
// every path inside the program.
int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (const std::filesystem::path& argument : files::arguments(argc, argv))
        arguments.push_back(files::text(argument));
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    files::Console console;
    return app::convert_command(args, app::headless_seams(console.err()), console.out(), console.err());
}
