// The settings file reader on any text.
#include <string>

#include "fuzz/scratch.h"
#include "fuzz/targets.h"
#include "settings/settings_file.h"

namespace fuzz {
namespace {

// Equality covers the flag, the settings and the error alike, so two refusals match just when
// their errors match too, along with whatever settings were filled in by then.
struct Reading {
    bool ok = false;
    settings::Settings settings;
    settings::SettingsError error;
    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading parse(std::string_view text) {
    Reading reading;
    reading.ok = settings::parse_settings(text, reading.settings, reading.error);
    return reading;
}

// Each \n gets a \r before it, even one that already has one: "a\r\n" becomes "a\r\r\n", which
// must still parse the same.
std::string with_crlf(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

}  // namespace

Outcome read_settings(std::string_view bytes) {
    const Reading reading = parse(bytes);
    require(reading.ok == !reading.error, "a refusal says why, and only a refusal");
    if (reading.ok) {
        const std::string_view blanks = " \t\r\f\v\n";
        const std::string& level = reading.settings.level;
        // The empty test comes first because front() and back() are undefined on an empty string.
        require(level.empty() || (blanks.find(level.front()) == std::string_view::npos &&
                                  blanks.find(level.back()) == std::string_view::npos),
                "the level comes without blanks around it");
    }
    // A file saved with Windows line ends, or with a byte-order mark, reads the same.
    require(parse(with_crlf(bytes)) == reading, "CR LF line ends change nothing");
    // Input that already begins with the mark is left out: its copy would begin with two.
    if (!bytes.starts_with("\xEF\xBB\xBF"))
        require(parse("\xEF\xBB\xBF" + std::string(bytes)) == reading, "a byte-order mark changes nothing");
    Outcome outcome;
    outcome.accepted = reading.ok;
    return outcome;
}

}  // namespace fuzz
