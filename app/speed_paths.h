// The paths the program takes only for speed, each of which can be left for its plain twin,
// so that the bench measures what each saves and the tests hold each against its twin.
// Every output is the same either way. The two programs read the choice once, from the
// environment variable FICHE28110_PLAIN ("scanner,copy,outputs,print"), and pass it down.
#pragma once

#include <string_view>

namespace app {

inline constexpr const char* plain_paths_variable = "FICHE28110_PLAIN";

struct SpeedPaths {
    bool scanner = true;  // the sheet scanner beside expat
    bool copy = true;     // the compact copy of the fiche sheet
    bool outputs = true;  // the outputs built on a thread beside the checks
    bool print = true;    // each batch of print lines appended on a thread of its own
};

// The paths a FICHE28110_PLAIN value leaves: names separated by commas.
SpeedPaths speed_paths_from(std::string_view plain);

// The paths the environment leaves.
SpeedPaths speed_paths_from_environment();

}  // namespace app
