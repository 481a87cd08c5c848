#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/support/case_name.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace settings {
// A failed comparison shows the sentence the clerk would read.
void PrintTo(const SettingsError& error, std::ostream* out) { *out << to_dutch(error); }
}  // namespace settings

namespace {

using settings::SettingsFault;

struct IniCase {
    const char* name;
    const char* text;
    bool ok;
    const char* level;        // expected level when ok
    settings::SettingsFault fault = settings::SettingsFault::none;  // why not, when not ok
    std::size_t line = 0;     // on which line
    const char* quoted = "";  // the line or key the refusal quotes
    const char* section = ""; // the section it names
};
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

const IniCase ini_cases[] = {
    {"smallest file", "[LOGLEVEL]\nlevel = DEBUG\n", true, "DEBUG"},
    {"no final line end", "[LOGLEVEL]\nlevel=INFO", true, "INFO"},
    {"key Level", "[LOGLEVEL]\nLevel = DEBUG\n", true, "DEBUG"},
    {"key LEVEL", "[LOGLEVEL]\nLEVEL = DEBUG\n", true, "DEBUG"},
    {"colon separates", "[LOGLEVEL]\nlevel: NOTSET\n", true, "NOTSET"},
    {"first separator wins", "[LOGLEVEL]\nlevel : a=b\n", true, "a=b"},
    {"blanks around value dropped", "[LOGLEVEL]\n  level   =   WARNING  \t \n", true, "WARNING"},
    {"CR LF line ends", "[LOGLEVEL]\r\nlevel = DEBUG\r\n", true, "DEBUG"},
    {"byte order mark", "\xEF\xBB\xBF[LOGLEVEL]\nlevel = DEBUG\n", true, "DEBUG"},
    {"comments and blank lines",
     "# instellingen\n; nog een\n\n[LOGLEVEL]\n   # ingesprongen\n\nlevel = DEBUG\n", true, "DEBUG"},
    {"no inline comment", "[LOGLEVEL]\nlevel = DEBUG ; uit\n", true, "DEBUG ; uit"},
    {"lower-case value kept as written", "[LOGLEVEL]\nlevel = debug\n", true, "debug"},
    {"empty value", "[LOGLEVEL]\nlevel =\n", true, ""},
    {"other sections ignored", "[ANDERE]\nlevel = INFO\nx = 1\n[LOGLEVEL]\nlevel = DEBUG\n", true, "DEBUG"},
    {"same key in another section", "[LOGLEVEL]\nlevel = DEBUG\n[X]\nlevel = INFO\n", true, "DEBUG"},
    {"strikt = nee", "[LOGLEVEL]\nlevel = DEBUG\n[CONTROLE]\nstrikt = nee\n", true, "DEBUG"},
    {"CONTROLE without strikt", "[CONTROLE]\nx = ja\n[LOGLEVEL]\nlevel = DEBUG\n", true, "DEBUG"},
    {"strikt in another section", "[LOGLEVEL]\nlevel = DEBUG\nstrikt = ja\n", true, "DEBUG"},

    {"empty file", "", false, "", SettingsFault::no_section},
    {"lower-case section", "[loglevel]\nlevel = DEBUG\n", false, "", SettingsFault::no_section},
    {"missing key", "[LOGLEVEL]\nniveau = DEBUG\n", false, "", SettingsFault::no_key},
    {"key in another section only", "[X]\nlevel = DEBUG\n[LOGLEVEL]\n", false, "", SettingsFault::no_key},
    {"duplicate key", "[LOGLEVEL]\nlevel = DEBUG\nLEVEL = INFO\n", false, "", SettingsFault::key_twice, 3, "LEVEL", "LOGLEVEL"},
    {"duplicate section", "[LOGLEVEL]\nlevel = DEBUG\n[LOGLEVEL]\n", false, "", SettingsFault::section_twice, 3, "", "LOGLEVEL"},
    {"duplicate unrelated section", "[X]\n[LOGLEVEL]\nlevel = DEBUG\n[X]\n", false, "", SettingsFault::section_twice, 4, "", "X"},
    {"key before any section", "level = DEBUG\n[LOGLEVEL]\nlevel = DEBUG\n", false, "", SettingsFault::key_before_section, 1, "level"},
    {"junk line", "[LOGLEVEL]\nlevel = DEBUG\nzomaar tekst\n", false, "", SettingsFault::stray_line, 3, "zomaar tekst"},
    {"empty key", "[LOGLEVEL]\n= DEBUG\nlevel = DEBUG\n", false, "", SettingsFault::stray_line, 2, "= DEBUG"},
    {"unclosed section", "[LOGLEVEL\nlevel = DEBUG\n", false, "", SettingsFault::incomplete_section, 1, "[LOGLEVEL"},
    {"strikt neither ja nor nee", "[LOGLEVEL]\nlevel = DEBUG\n[CONTROLE]\nstrikt = yes\n", false, "",
     SettingsFault::strict_value, 4, "yes"},
    {"strikt empty", "[CONTROLE]\nstrikt =\n[LOGLEVEL]\nlevel = DEBUG\n", false, "", SettingsFault::strict_value, 2, ""},
    {"strikt twice", "[LOGLEVEL]\nlevel = DEBUG\n[CONTROLE]\nstrikt = ja\nSTRIKT = nee\n", false, "",
     SettingsFault::key_twice, 5, "STRIKT", "CONTROLE"},
    {"strikt = ja still needs the level", "[CONTROLE]\nstrikt = ja\n", false, "", SettingsFault::no_section},
    // A file without its level says so first, whatever strikt says.
    {"no level and strikt neither ja nor nee", "[CONTROLE]\nstrikt = yes\n", false, "", SettingsFault::no_section},
    {"no level key and strikt neither ja nor nee", "[CONTROLE]\nstrikt = yes\n[LOGLEVEL]\n", false, "",
     SettingsFault::no_key},
};

class IniText : public testing::TestWithParam<IniCase> {};

TEST_P(IniText, ReadsLevelOrRefuses) {
    const IniCase& c = GetParam();
    const settings::Settings earlier{.level = "earlier", .strict = true};
    settings::Settings read = earlier;
    settings::SettingsError error;
    const bool ok = settings::parse_settings(c.text, read, error);
    ASSERT_EQ(ok, c.ok) << settings::to_dutch(error);
    if (c.ok) {
        EXPECT_EQ(read, (settings::Settings{.level = c.level, .strict = false})) << "strict only with strikt = ja";
    } else {
        EXPECT_EQ(read, earlier) << "a refused file leaves the settings alone";
    }
    EXPECT_EQ(error.fault, c.fault) << settings::to_dutch(error);
    EXPECT_EQ(error.line, c.line) << settings::to_dutch(error);
    EXPECT_EQ(error.text, c.quoted) << settings::to_dutch(error);
    EXPECT_EQ(error.section, c.section) << settings::to_dutch(error);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniText, testing::ValuesIn(ini_cases),
                         fixture::CaseName());

// ja in any letter case, beside the level, in either order of the sections.
TEST(SettingsFile, StriktJaMakesTheRunStrict) {
    for (const char* text : {"[LOGLEVEL]\nlevel = WARNING\n[CONTROLE]\nstrikt = ja\n",
                             "[CONTROLE]\n  Strikt : Ja \r\n[LOGLEVEL]\nlevel = WARNING\n"}) {
        settings::Settings read;
        settings::SettingsError error;
        ASSERT_TRUE(settings::parse_settings(text, read, error)) << text << ": " << settings::to_dutch(error);
        EXPECT_EQ(read, (settings::Settings{.level = "WARNING", .strict = true})) << text;
    }
}

TEST(SettingsFile, ReadsFromDiskAndNamesTheFileInErrors) {
    const fixture::TempFolder folder_owner("settings_file");
    const std::filesystem::path& folder = folder_owner.path();
    const auto ini = folder / "Fiche28110.ini";
    settings::Settings read;
    settings::SettingsError error;

    EXPECT_FALSE(settings::read_settings(ini, read, error));
    EXPECT_EQ(error, (settings::SettingsError{.fault = SettingsFault::unreadable, .file = ini}));

    fixture::write_file(ini, "[LOGLEVEL]\nlevel = DEBUG\n");
    ASSERT_TRUE(settings::read_settings(ini, read, error)) << settings::to_dutch(error);
    EXPECT_EQ(read.level, "DEBUG");

    fixture::write_file(ini, "[LOGLEVEL]\nlevel = DEBUG\nlevel = INFO\n");
    error = {};
    EXPECT_FALSE(settings::read_settings(ini, read, error));
    EXPECT_EQ(error, (settings::SettingsError{
                         .fault = SettingsFault::key_twice, .line = 3, .text = "level", .section = "LOGLEVEL", .file = ini}));
}

// Each refusal as the sentence shown, word for word.
TEST(SettingsFile, EachRefusalReadsAsThisSentence) {
    const std::filesystem::path ini = std::filesystem::path("map") / "Fiche28110.ini";
    const struct {
        settings::SettingsError error;
        std::string sentence;
    } cases[] = {
        {{.fault = SettingsFault::unreadable, .file = ini}, "Fiche28110.ini: bestand kan niet gelezen worden"},
        {{.fault = SettingsFault::too_large, .file = ini},
         "Fiche28110.ini: bestand is te groot voor een instellingenbestand"},
        {{.fault = SettingsFault::incomplete_section, .line = 1, .text = "[LOGLEVEL", .file = ini},
         "Fiche28110.ini: regel 1: onvolledige sectienaam \"[LOGLEVEL\""},
        {{.fault = SettingsFault::section_twice, .line = 4, .section = "X"}, "regel 4: sectie [X] komt twee keer voor"},
        {{.fault = SettingsFault::stray_line, .line = 3, .text = "zomaar tekst"},
         "regel 3: geen sectie, sleutel met waarde of commentaar: \"zomaar tekst\""},
        {{.fault = SettingsFault::key_before_section, .line = 1, .text = "level"},
         "regel 1: sleutel \"level\" staat voor de eerste sectie"},
        {{.fault = SettingsFault::key_twice, .line = 3, .text = "LEVEL", .section = "LOGLEVEL"},
         "regel 3: sleutel \"LEVEL\" komt twee keer voor in sectie [LOGLEVEL]"},
        {{.fault = SettingsFault::no_section, .file = ini}, "Fiche28110.ini: sectie [LOGLEVEL] ontbreekt"},
        {{.fault = SettingsFault::no_key}, "sleutel level ontbreekt in sectie [LOGLEVEL]"},
        {{.fault = SettingsFault::strict_value, .line = 4, .text = "yes", .file = ini},
         "Fiche28110.ini: regel 4: sleutel strikt in sectie [CONTROLE] moet ja of nee zijn, niet \"yes\""},
    };
    for (const auto& c : cases) EXPECT_EQ(settings::to_dutch(c.error), c.sentence);

}

}  // namespace
