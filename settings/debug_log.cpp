#include "settings/debug_log.h"

#include <array>
#include <cstdio>
#include <memory>

namespace settings {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct DebugLog {
    std::unique_ptr<std::FILE, FileCloser> file;
    bool debug = false;  // the threshold lets DEBUG lines through
};

DebugLog& the_log() {
    static DebugLog log;
    return log;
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
    DebugLog& log = the_log();
    if (!log.debug) return;
    std::string line = "DEBUG:root:";
    if (auto at = format.find("%s"); at != std::string_view::npos) {
        line.append(format.substr(0, at));
        line.append(value);
        line.append(format.substr(at + 2));
    } else {
        line.append(format);
    }
    line.push_back('\n');
    // Text mode: on Windows each line feed reaches the file as CR LF.
    std::fwrite(line.data(), 1, line.size(), log.file.get());
    std::fflush(log.file.get());
}

bool open_debug_log(const std::filesystem::path& path, std::string_view level) {
    DebugLog& log = the_log();
    if (log.file) return true;
#ifdef _WIN32
    std::FILE* f = _wfopen(path.c_str(), L"a");
#else
    std::FILE* f = std::fopen(path.c_str(), "a");
#endif
    if (!f) return false;
    log.file.reset(f);
    log.debug = (level == "DEBUG" || level == "NOTSET");
    return true;
}

void close_debug_log() {
    DebugLog& log = the_log();
    log.file.reset();
    log.debug = false;
}

}  // namespace settings
