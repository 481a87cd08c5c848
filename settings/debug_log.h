// The optional diagnostic log: one line per record, "DEBUG:root:" + message, appended to
// the log file and flushed at once. Off (and free) unless the settings file opened it.
// The log has one writer: its lines follow the order of the steps, so while it is open the
// run keeps to one thread (app/run.cpp), and nothing here takes a lock.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

// True when the log is open at a level that lets DEBUG lines through. Callers test it
// before they build the text of a line, so a run without log pays nothing.
bool debug_enabled();

// Writes "DEBUG:root:" + `format` with its "%s" replaced by `value`. Does nothing when
// debug_enabled() is false; a line that cannot be written is left out.
void debug_line(std::string_view format, std::string_view value);

// Like debug_line, with the contents of a text file as the value: a long text (the
// declaration document) goes into the log in chunks instead of through memory.
void debug_line_from_file(std::string_view format, const std::filesystem::path& value_file);

// Opens `path` for appending (created if missing) with the given threshold level name.
// Returns false when the file cannot be opened. The log is set up at most once per
// process: after a successful open, later calls return true and change nothing.
[[nodiscard]] bool open_debug_log(const std::filesystem::path& path, std::string_view level);

// Whether a level name is one of the known names (DEBUG, NOTSET, INFO, WARNING, WARN,
// ERROR, CRITICAL, FATAL), matched exactly.
bool is_level_name(std::string_view level);

// Closes the log; for tests, which open several logs in one process.
void close_debug_log();

}  // namespace settings
