#include "settings/debug_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/line_end.h"
#include "tests/support/zip_fixture.h"

namespace {

namespace fs = std::filesystem;

class DebugLog : public testing::Test {
protected:
    void SetUp() override {
        settings::close_debug_log();
        folder = fixture::fresh_folder("debug_log");
        log = folder / "Fiche28110_log.txt";
    }
    void TearDown() override {
        settings::close_debug_log();
        fs::remove_all(folder);
    }
    fs::path folder;
    fs::path log;
};

TEST_F(DebugLog, DebugLinesAppendAcrossRuns) {
    ASSERT_TRUE(settings::open_debug_log(log, "DEBUG"));
    EXPECT_TRUE(settings::debug_enabled());
    settings::debug_line("path >>>>>>>>>>>>>>>>>>>> %s", "C:/data");
    settings::debug_line("value --> %s", "None");
    settings::close_debug_log();

    ASSERT_TRUE(settings::open_debug_log(log, "NOTSET"));
    settings::debug_line("result  %s", "<a>\n<b>");
    settings::debug_line("zonder waarde", "x");

    EXPECT_EQ(fixture::read_file(log), fixture::platform_lines("DEBUG:root:path >>>>>>>>>>>>>>>>>>>> C:/data\n"
                                                               "DEBUG:root:value --> None\n"
                                                               "DEBUG:root:result  <a>\n<b>\n"
                                                               "DEBUG:root:zonder waarde\n"));
}

TEST_F(DebugLog, HigherLevelsCreateTheFileButWriteNothing) {
    for (const char* level : {"INFO", "WARNING", "CRITICAL"}) {
        settings::close_debug_log();
        fs::remove(log);
        ASSERT_TRUE(settings::open_debug_log(log, level));
        EXPECT_FALSE(settings::debug_enabled()) << level;
        settings::debug_line("value --> %s", "1");
        ASSERT_TRUE(fs::exists(log)) << level;
        EXPECT_EQ(fs::file_size(log), 0u) << level;
    }
}

TEST_F(DebugLog, SetUpOncePerProcess) {
    ASSERT_TRUE(settings::open_debug_log(log, "DEBUG"));
    const auto other = folder / "ander_log.txt";
    EXPECT_TRUE(settings::open_debug_log(other, "INFO"));
    EXPECT_FALSE(fs::exists(other)) << "a second set-up must not open another file";
    EXPECT_TRUE(settings::debug_enabled()) << "nor change the level";
    settings::debug_line("Field --> %s", "f2013_naam");
    EXPECT_EQ(fixture::read_file(log), fixture::platform_lines("DEBUG:root:Field --> f2013_naam\n"));
}

TEST_F(DebugLog, OffWithoutSettingsAndWhenTheFileCannotOpen) {
    EXPECT_FALSE(settings::debug_enabled());
    settings::debug_line("value --> %s", "1");  // nothing open: must simply do nothing
    EXPECT_FALSE(settings::open_debug_log(folder / "geen_map" / "log.txt", "DEBUG"));
    EXPECT_FALSE(settings::debug_enabled());
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(LevelName, OnlyTheUpperCaseNames) {
    for (const char* name : {"DEBUG", "NOTSET", "INFO", "WARNING", "WARN", "ERROR", "CRITICAL", "FATAL"})
        EXPECT_TRUE(settings::is_level_name(name)) << name;
    for (const char* name : {"debug", "Debug", "", "TRACE", " DEBUG"})
        EXPECT_FALSE(settings::is_level_name(name)) << name;
}

}  // namespace
