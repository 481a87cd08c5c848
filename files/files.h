// Every file the program opens, creates, replaces or removes goes through here, and so does
// every path shown as text. Paths are std::filesystem paths throughout; on Windows the
// wide-character API is used, so any folder or file name works, and a path longer than
// Windows' old 260-character limit is handed over in its long form ("\\?\C:\...").
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace files {

struct Close {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
// A FILE that is closed when it goes out of scope.
using File = std::unique_ptr<std::FILE, Close>;

// Opens `path` with an fopen mode such as "rb", "wb" or "a" (text mode: on Windows each
// line feed becomes CR LF). New files that must not exist yet come from create_new: the
// exclusive "x" mode is refused by the C library MinGW links on Windows.
File open(const std::filesystem::path& path, const char* mode);

enum class Mode { binary, text };

struct NewFile {
    std::filesystem::path path;
    File file;             // null when no file could be made; path is then empty
    bool on_disk = false;  // flushed to the disk (flush_to_disk), with nothing written since
};

// A file that did not exist before, made in `folder` as "<prefix><16 hex digits><suffix>"
// and opened for writing. It is created exclusively, so two runs never share one, and held
// until it is closed, so that no sweep (below) removes it meanwhile: on Windows no one else
// may remove or rename it, on POSIX it carries an exclusive flock.
NewFile create_new(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix,
                   Mode mode);

// Flushes what was written to a new file through to the disk (fsync; FlushFileBuffers on
// Windows) ahead of its commit, which then need not; write nothing to it after.
[[nodiscard]] bool flush_to_disk(NewFile& temp);

// Puts a whole new file in the place of `target` so that it survives a power cut: its data
// is flushed to the disk, it is renamed over `target` in one step while still held, and the
// rename is flushed too (the folder on POSIX; written through on Windows). Closes the file.
// False, with `target` untouched and the new file removed, when `target` is read-only, open
// elsewhere without sharing, or any step fails.
[[nodiscard]] bool commit(NewFile& temp, const std::filesystem::path& target);

// Moves a file's write position to `offset` bytes from its start, past 2 GiB too.
[[nodiscard]] bool seek(std::FILE* file, std::uint64_t offset);

// Closes and removes a new file that is given up.
void discard(NewFile& temp);

// Removes from `folder` every file whose name `ours` claims and that no one holds: what a
// run that was killed left behind. A file another run is still writing is held (see
// create_new) and stays. On a file system without locks nothing is removed.
void sweep(const std::filesystem::path& folder, bool (*ours)(std::string_view name));

// A regular file marked read-only. Windows refuses to replace or remove one; POSIX would
// not, so the program checks first to behave alike on both.
bool read_only(const std::filesystem::path& path);

// Renames `from` over `to` in one step, so `to` is either the old file or the new one.
// False, with `to` untouched, when `to` is read-only, open elsewhere without sharing, or
// the rename fails.
[[nodiscard]] bool replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file; true when it is gone (or was never there).
bool remove(const std::filesystem::path& path);

// The path as UTF-8 text, as given (`text`) or with "/" between folders (`generic_text`).
// Never throws: a name Windows cannot turn into UTF-8 shows its convertible part.
std::string text(const std::filesystem::path& path);
std::string generic_text(const std::filesystem::path& path);

// A path from UTF-8 text.
std::filesystem::path from_text(std::string_view utf8);

// The same path with "/" between folders: on Windows each "\" becomes "/", which its file
// functions take alike; elsewhere the path as it is. A network path keeps its "//server".
std::filesystem::path generic_path(const std::filesystem::path& path);

// The path a C library or libzip should be given: UTF-8 text, in its long form on Windows
// when it is longer than 259 characters.
std::string library_path(const std::filesystem::path& path);

// The program's arguments after its own name, as paths; on Windows read from the wide
// command line, since the narrow one is in the ANSI code page.
std::vector<std::filesystem::path> arguments(int argc, char** argv);

}  // namespace files
