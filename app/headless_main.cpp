// fiche28110-convert INPUT: converts one workbook without a window.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless.h"
#include "files/files.h"

namespace {

int convert(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    return app::convert_command(args, app::headless_seams(std::cerr), std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
// Windows hands narrow arguments over in the ANSI code page: take the wide ones and carry
// them as UTF-8, like every path inside the program.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(files::text(std::filesystem::path(argv[i])));
    return convert(arguments);
}
#else
int main(int argc, char** argv) { return convert(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
