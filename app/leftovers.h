// The temporary files a run makes in the input's folder, and those a run that was killed
// (or lost its power) left there: the next run there removes them, except those another
// run still holds (files::sweep).
#pragma once

#include <filesystem>
#include <string_view>

namespace app {

// The run's own temporary files, each named "<prefix><16 hex digits>.tmp". The run hands
// each maker its prefix from here, and the sweep takes these and no other prefixes of ours.
struct ScratchKind {
    std::string_view prefix;
    std::string_view holds;
};

namespace scratch {
inline constexpr ScratchKind fiche_copy{"~fiche28110-fiches-", "the fiche sheet's rows, read once"};
inline constexpr ScratchKind print_rows{"~fiche28110-rijen-", "the print sheet's new rows, deflated"};
inline constexpr ScratchKind print_workbook{"~fiche28110-werkboek-", "the print workbook, packed ahead of its save"};
inline constexpr ScratchKind kinds[] = {fiche_copy, print_rows, print_workbook};
}  // namespace scratch

// True for a name only this program gives: a scratch kind's (with the six characters an
// earlier version's zip library added after it), or the temporary declaration's
// ".<name><a writer's suffix>.<16 hex digits>.tmp".
bool temporary_name(std::string_view name);

void sweep_leftovers(const std::filesystem::path& folder);

}  // namespace app
