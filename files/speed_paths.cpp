/*
 * Looks a name up in the comma-separated list that an environment variable holds.
 */
#include "files/speed_paths.h"

#include <cstdlib>

namespace files {

bool speed_path_off(std::string_view name) {
    const char* value = std::getenv(plain_paths_variable);
    if (value == nullptr) return false;
    std::string_view rest = value;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Without a comma left, substr takes the whole rest. The match is exact, so a space after
        // a comma counts.
        if (rest.substr(0, comma) == name) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace files
