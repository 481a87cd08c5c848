// The temporary files a run that was killed (or lost its power) left in the input's folder:
// the next run there removes them, except those another run still holds (files::sweep).
#pragma once

#include <filesystem>
#include <string_view>

namespace app {

// True for a name only this program gives: "~fiche28110-<kind>-<16 hex digits>.tmp" (with
// the six characters an earlier version's zip library added after it), and the temporary
// declaration ".<name><a writer's suffix>.<16 hex digits>.tmp".
bool temporary_name(std::string_view name);

void sweep_leftovers(const std::filesystem::path& folder);

}  // namespace app
