#include "files/files.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace files {

std::vector<std::filesystem::path> arguments(int argc, char** argv) {
    std::vector<std::filesystem::path> out;
#ifdef _WIN32
    // argv is in the ANSI code page, which cannot hold every name: read the wide command line.
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) out.emplace_back(wide[i]);
        LocalFree(wide);
        return out;
    }
#endif
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
}

}  // namespace files
