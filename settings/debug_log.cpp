#include "settings/debug_log.h"

#include <array>
#include <cstdio>

#include "files/files.h"

namespace settings {
namespace {

struct DebugLog {
    files::File file;
    bool debug = false;  // the threshold lets DEBUG lines through
};

DebugLog& the_log() {
    static DebugLog log;
    return log;
}

void write_text(std::FILE* f, std::string_view text) { std::fwrite(text.data(), 1, text.size(), f); }

// Writes one record whose "%s" is filled by `fill`, which gets the log's file.
template <class Fill>
void write_record(std::string_view format, Fill fill) {
    DebugLog& log = the_log();
    if (!log.debug) return;
    std::FILE* f = log.file.get();
    write_text(f, "DEBUG:root:");
    if (auto at = format.find("%s"); at != std::string_view::npos) {
        write_text(f, format.substr(0, at));
        fill(f);
        write_text(f, format.substr(at + 2));
    } else {
        write_text(f, format);
    }
    // Text mode: on Windows each line feed reaches the file as CR LF.
    write_text(f, "\n");
    std::fflush(f);
}

}  // namespace

bool is_level_name(std::string_view level) {
    static constexpr std::array<std::string_view, 8> names = {
        "DEBUG", "NOTSET", "INFO", "WARNING", "WARN", "ERROR", "CRITICAL", "FATAL"};
    for (auto name : names)
        if (name == level) return true;
    return false;
}

bool debug_enabled() { return the_log().debug; }

void debug_line(std::string_view format, std::string_view value) {
    write_record(format, [&](std::FILE* f) { write_text(f, value); });
}

void debug_line_from_file(std::string_view format, const std::filesystem::path& value_file) {
    write_record(format, [&](std::FILE* f) {
        const files::File in = files::open(value_file, "r");
        if (!in) return;
        char buffer[1 << 16];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) std::fwrite(buffer, 1, n, f);
    });
}

bool open_debug_log(const std::filesystem::path& path, std::string_view level) {
    DebugLog& log = the_log();
    if (log.file) return true;
    log.file = files::open(path, "a");
    if (!log.file) return false;
    log.debug = (level == "DEBUG" || level == "NOTSET");
    return true;
}

void close_debug_log() {
    DebugLog& log = the_log();
    log.file.reset();
    log.debug = false;
}

}  // namespace settings
