#include "output/safe_file.h"

#include <gtest/gtest.h>

#include "tests/support/line_end.h"
#include "tests/support/zip_fixture.h"

namespace {

namespace fs = std::filesystem;

std::size_t entries_in(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

TEST(SafeFile, CommitReplacesTheTargetWithTheWholeText) {
    const fs::path folder = fixture::fresh_folder("safe_file_commit");
    const fs::path target = folder / "aangifte.xml";
    fixture::write_file(target, "oude inhoud die langer is dan de nieuwe\n");
    {
        output::SafeFile file(target);
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.temp_path().parent_path(), folder);
        EXPECT_NE(file.temp_path(), target);
        file.write("<a>\n");
        file.write("");
        file.write("</a>\n");
        // Until the commit the old file stands.
        EXPECT_EQ(fixture::read_file(target), "oude inhoud die langer is dan de nieuwe\n");
        EXPECT_TRUE(fs::exists(file.temp_path()));
        EXPECT_TRUE(file.commit());
        EXPECT_FALSE(fs::exists(file.temp_path()));
    }
    EXPECT_EQ(fixture::read_file(target), fixture::platform_lines("<a>\n</a>\n"));
    EXPECT_EQ(entries_in(folder), 1u);
    fs::remove_all(folder);
}

TEST(SafeFile, TwoFilesForOneTargetGetTheirOwnTemporaryFile) {
    const fs::path folder = fixture::fresh_folder("safe_file_two");
    {
        output::SafeFile first(folder / "x.xml");
        output::SafeFile second(folder / "x.xml");
        ASSERT_TRUE(first.ok());
        ASSERT_TRUE(second.ok());
        EXPECT_NE(first.temp_path(), second.temp_path());
    }  // both closed and gone before the folder goes: Windows removes no open file
    EXPECT_EQ(entries_in(folder), 0u);
    fs::remove_all(folder);
}

TEST(SafeFile, FailedCommitLeavesNoTemporaryFileAndTheTargetAlone) {
    const fs::path folder = fixture::fresh_folder("safe_file_fail");
    const fs::path target = folder / "aangifte.xml";
    fs::create_directory(target);  // a folder where the file should go cannot be replaced
    fixture::write_file(target / "inhoud.txt", "blijft");
    {
        output::SafeFile file(target);
        ASSERT_TRUE(file.ok());
        file.write("nieuw\n");
        EXPECT_FALSE(file.commit());
        EXPECT_FALSE(file.ok());
        EXPECT_FALSE(fs::exists(file.temp_path()));
    }
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(fixture::read_file(target / "inhoud.txt"), "blijft");
    EXPECT_EQ(entries_in(folder), 1u);
    fs::remove_all(folder);
}

TEST(SafeFile, UncommittedFileIsRemovedAndTheTargetKept) {
    const fs::path folder = fixture::fresh_folder("safe_file_drop");
    const fs::path target = folder / "aangifte.xml";
    fixture::write_file(target, "oud\r\n");
    {
        output::SafeFile file(target);
        ASSERT_TRUE(file.ok());
        file.write("half");
    }
    EXPECT_EQ(fixture::read_file(target), "oud\r\n");
    EXPECT_EQ(entries_in(folder), 1u);
    fs::remove_all(folder);
}

TEST(SafeFile, MissingFolderGivesAFileThatIsNotOk) {
    const fs::path folder = fixture::fresh_folder("safe_file_missing");
    output::SafeFile file(folder / "bestaat-niet" / "aangifte.xml");
    EXPECT_FALSE(file.ok());
    file.write("niets");
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(entries_in(folder), 0u);
    fs::remove_all(folder);
}

}  // namespace
