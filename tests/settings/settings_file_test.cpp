#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace {

struct IniCase {
    const char* name;
    const char* text;
    bool ok;
    const char* level;        // expected level when ok
    const char* error_part;   // a piece of the error text when not ok
};

const IniCase ini_cases[] = {
    {"smallest file", "[LOGLEVEL]\nlevel = DEBUG\n", true, "DEBUG", ""},
    {"no final line end", "[LOGLEVEL]\nlevel=INFO", true, "INFO", ""},
    {"key Level", "[LOGLEVEL]\nLevel = DEBUG\n", true, "DEBUG", ""},
    {"key LEVEL", "[LOGLEVEL]\nLEVEL = DEBUG\n", true, "DEBUG", ""},
    {"colon separates", "[LOGLEVEL]\nlevel: NOTSET\n", true, "NOTSET", ""},
    {"first separator wins", "[LOGLEVEL]\nlevel : a=b\n", true, "a=b", ""},
    {"blanks around value dropped", "[LOGLEVEL]\n  level   =   WARNING  \t \n", true, "WARNING", ""},
    {"CR LF line ends", "[LOGLEVEL]\r\nlevel = DEBUG\r\n", true, "DEBUG", ""},
    {"byte order mark", "\xEF\xBB\xBF[LOGLEVEL]\nlevel = DEBUG\n", true, "DEBUG", ""},
    {"comments and blank lines",
     "# instellingen\n; nog een\n\n[LOGLEVEL]\n   # ingesprongen\n\nlevel = DEBUG\n", true, "DEBUG", ""},
    {"no inline comment", "[LOGLEVEL]\nlevel = DEBUG ; uit\n", true, "DEBUG ; uit", ""},
    {"lower-case value kept as written", "[LOGLEVEL]\nlevel = debug\n", true, "debug", ""},
    {"empty value", "[LOGLEVEL]\nlevel =\n", true, "", ""},
    {"other sections ignored", "[ANDERE]\nlevel = INFO\nx = 1\n[LOGLEVEL]\nlevel = DEBUG\n", true, "DEBUG", ""},
    {"same key in another section", "[LOGLEVEL]\nlevel = DEBUG\n[X]\nlevel = INFO\n", true, "DEBUG", ""},

    {"empty file", "", false, "", "[LOGLEVEL]"},
    {"lower-case section", "[loglevel]\nlevel = DEBUG\n", false, "", "[LOGLEVEL]"},
    {"missing key", "[LOGLEVEL]\nniveau = DEBUG\n", false, "", "level"},
    {"key in another section only", "[X]\nlevel = DEBUG\n[LOGLEVEL]\n", false, "", "level"},
    {"duplicate key", "[LOGLEVEL]\nlevel = DEBUG\nLEVEL = INFO\n", false, "", "regel 3"},
    {"duplicate section", "[LOGLEVEL]\nlevel = DEBUG\n[LOGLEVEL]\n", false, "", "regel 3"},
    {"duplicate unrelated section", "[X]\n[LOGLEVEL]\nlevel = DEBUG\n[X]\n", false, "", "[X]"},
    {"key before any section", "level = DEBUG\n[LOGLEVEL]\nlevel = DEBUG\n", false, "", "regel 1"},
    {"junk line", "[LOGLEVEL]\nlevel = DEBUG\nzomaar tekst\n", false, "", "regel 3"},
    {"empty key", "[LOGLEVEL]\n= DEBUG\nlevel = DEBUG\n", false, "", "regel 2"},
    {"unclosed section", "[LOGLEVEL\nlevel = DEBUG\n", false, "", "regel 1"},
};

class IniText : public testing::TestWithParam<IniCase> {};

TEST_P(IniText, ReadsLevelOrRefuses) {
    const IniCase& c = GetParam();
    std::string level = "earlier";
    std::string error;
    const bool ok = settings::parse_loglevel(c.text, level, error);
    ASSERT_EQ(ok, c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(level, c.level);
    } else {
        EXPECT_EQ(level, "earlier") << "a refused file leaves the level alone";
        EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IniText, testing::ValuesIn(ini_cases),
                         [](const testing::TestParamInfo<IniCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(SettingsFile, ReadsFromDiskAndNamesTheFileInErrors) {
    const fixture::TempFolder folder_owner("settings_file");
    const std::filesystem::path& folder = folder_owner.path();
    const auto ini = folder / "Fiche28110.ini";
    std::string level, error;

    EXPECT_FALSE(settings::read_loglevel(ini, level, error));
    EXPECT_NE(error.find("Fiche28110.ini"), std::string::npos) << error;

    fixture::write_file(ini, "[LOGLEVEL]\nlevel = DEBUG\n");
    ASSERT_TRUE(settings::read_loglevel(ini, level, error)) << error;
    EXPECT_EQ(level, "DEBUG");

    fixture::write_file(ini, "[LOGLEVEL]\nlevel = DEBUG\nlevel = INFO\n");
    error.clear();
    EXPECT_FALSE(settings::read_loglevel(ini, level, error));
    EXPECT_EQ(error.rfind("Fiche28110.ini: regel 3", 0), 0u) << error;

}

}  // namespace
