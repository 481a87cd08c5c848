// Inside the file layer only: the path as the system's file functions take it.
#pragma once

#include <filesystem>
#include <string_view>

namespace files::detail {

// On Windows a path of 260 characters or more (MAX_PATH counts the final null) only works
// in its long form, absolute with backslashes; elsewhere the path as it is.
std::filesystem::path native(const std::filesystem::path& path);

// "<prefix><16 random hex digits><suffix>" in `folder`.
std::filesystem::path candidate(const std::filesystem::path& folder, std::string_view prefix,
                                std::string_view suffix);

}  // namespace files::detail
