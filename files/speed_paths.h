// The paths the program takes only for speed can be switched off one by one, so that the
// bench measures what each saves and the tests hold each against its plain twin. The
// environment variable FICHE28110_PLAIN names the ones to leave, separated by commas
// ("scanner,copy,threads"). Every output is the same either way.
#pragma once

#include <string_view>

namespace files {

inline constexpr const char* plain_paths_variable = "FICHE28110_PLAIN";

// True when `name` is one of the speed paths FICHE28110_PLAIN switches off. Read afresh
// on every call, so that a test can switch within one process.
bool speed_path_off(std::string_view name);

}  // namespace files
