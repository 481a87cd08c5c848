/*
 * Each known name in a comma-separated list clears its own flag; the others stay true.
 */
#include "app/speed_paths.h"

#include <cstdlib>

namespace app {

SpeedPaths speed_paths_from(std::string_view plain) {
    SpeedPaths paths;
    while (!plain.empty()) {
        const std::size_t comma = plain.find(',');
        const std::string_view name = plain.substr(0, comma);
        // Names match exactly: "copy, print" clears just copy, as " print" keeps its space.
        if (name == "scanner") paths.scanner = false;
        if (name == "copy") paths.copy = false;
        if (name == "outputs") paths.outputs = false;
        if (name == "print") paths.print = false;
        // Without this, npos + 1 wraps to 0 and the loop never ends.
        if (comma == std::string_view::npos) break;
        plain.remove_prefix(comma + 1);
    }
    return paths;
}

SpeedPaths speed_paths_from_environment() {
    const char* plain = std::getenv(plain_paths_variable);
    // An unset variable gives null, which a string_view cannot be built from.
    return speed_paths_from(plain == nullptr ? std::string_view{} : plain);
}

}  // namespace app
