// What a folder holds, to compare before and after a run: every file and folder below it
// by its relative path, with each file's size and a digest of its bytes (readable in a
// failure message, unlike the bytes of a workbook).
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace fixture {

// Relative path ("/" between folders, UTF-8) to "<size> bytes <digest>"; a folder maps
// to "folder".
using FolderSnapshot = std::map<std::string, std::string>;

FolderSnapshot snapshot(const std::filesystem::path& folder);

// The form a file with these bytes takes in a snapshot.
std::string digest(const std::string& bytes);

}  // namespace fixture
