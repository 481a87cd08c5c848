#include "output/safe_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/support/line_end.h"
#include "tests/support/zip_fixture.h"

namespace {

namespace fs = std::filesystem;

std::size_t entries_in(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// A fresh folder, and the declaration's place in it.
class SafeFileTest : public ::testing::Test {
protected:
    const fixture::TempFolder temp{"safe_file"};
    const fs::path& folder = temp.path();
    const fs::path target = folder / "aangifte.xml";
};

TEST_F(SafeFileTest, CommitReplacesTheTargetWithTheWholeText) {
    fixture::write_file(target, "oude inhoud die langer is dan de nieuwe\n");
    {
        auto file = output::SafeFile::create(target);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->temp_path().parent_path(), folder);
        EXPECT_NE(file->temp_path(), target);
        file->write("<a>\n");
        file->write("");
        file->write("</a>\n");
        // Until the commit the old file stands.
        EXPECT_EQ(fixture::read_file(target), "oude inhoud die langer is dan de nieuwe\n");
        EXPECT_TRUE(fs::exists(file->temp_path()));
        EXPECT_TRUE(file->commit());
        EXPECT_FALSE(fs::exists(file->temp_path()));
    }
    EXPECT_EQ(fixture::read_file(target), fixture::platform_lines("<a>\n</a>\n"));
    EXPECT_EQ(entries_in(folder), 1u);
}

TEST_F(SafeFileTest, TwoFilesForOneTargetGetTheirOwnTemporaryFile) {
    {
        auto first = output::SafeFile::create(target);
        auto second = output::SafeFile::create(target);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first->temp_path(), second->temp_path());
    }  // both closed and gone: Windows removes no open file
    EXPECT_EQ(entries_in(folder), 0u);
}

TEST_F(SafeFileTest, FailedCommitLeavesNoTemporaryFileAndTheTargetAlone) {
    fs::create_directory(target);  // a folder where the file should go cannot be replaced
    fixture::write_file(target / "inhoud.txt", "blijft");
    {
        auto file = output::SafeFile::create(target);
        ASSERT_TRUE(file);
        file->write("nieuw\n");
        EXPECT_FALSE(file->commit());
        EXPECT_FALSE(file->commit());  // and stays failed
        EXPECT_FALSE(fs::exists(file->temp_path()));
    }
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(fixture::read_file(target / "inhoud.txt"), "blijft");
    EXPECT_EQ(entries_in(folder), 1u);
}

TEST_F(SafeFileTest, UncommittedFileIsRemovedAndTheTargetKept) {
    fixture::write_file(target, "oud\r\n");
    {
        auto file = output::SafeFile::create(target);
        ASSERT_TRUE(file);
        file->write("half");
        // Moved, as into the run's optional: one temporary file, removed once.
        output::SafeFile moved = std::move(*file);
        EXPECT_EQ(entries_in(folder), 2u);
    }
    EXPECT_EQ(fixture::read_file(target), "oud\r\n");
    EXPECT_EQ(entries_in(folder), 1u);
}

TEST_F(SafeFileTest, MissingFolderGivesNoFile) {
    EXPECT_FALSE(output::SafeFile::create(folder / "bestaat-niet" / "aangifte.xml"));
    EXPECT_EQ(entries_in(folder), 0u);
}

}  // namespace
