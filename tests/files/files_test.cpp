// The file layer: new files are made exclusively under fresh names, a read-only target is
// never replaced, names with accents survive the trip to text and back, and a path longer
// than Windows' old 260-character limit works like any other.
#include "files/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/support/zip_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string read_back(const fs::path& path) {
    const files::File file = files::open(path, "rb");
    if (!file) return "<niet te openen>";
    std::string text(256, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    return text;
}

bool write_text(files::File& file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() && std::fclose(file.release()) == 0;
}

TEST(Files, NewFilesGetFreshNamesAndReplaceTheTargetWhole) {
    const fixture::TempFolder temp("files_new");
    const fs::path& folder = temp.path();
    files::NewFile first = files::create_new(folder, "~a-", ".tmp", files::Mode::binary);
    files::NewFile second = files::create_new(folder, "~a-", ".tmp", files::Mode::binary);
    ASSERT_TRUE(first.file && second.file);
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(first.path.parent_path(), folder);
    EXPECT_EQ(files::text(first.path.filename()).rfind("~a-", 0), 0u);

    const fs::path target = folder / "doel.txt";
    fixture::write_file(target, "oud");
    ASSERT_TRUE(write_text(first.file, "nieuw"));
    EXPECT_TRUE(files::replace(first.path, target));
    EXPECT_EQ(read_back(target), "nieuw");
    EXPECT_FALSE(fs::exists(first.path));

    // A read-only target stays as it was, on every system alike.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(files::read_only(target));
    ASSERT_TRUE(write_text(second.file, "later"));
    EXPECT_FALSE(files::replace(second.path, target));
    EXPECT_EQ(read_back(target), "nieuw");
    EXPECT_TRUE(files::remove(second.path));
    fs::permissions(target, fs::perms::owner_all);

    // No new file in a folder that is not there, and no endless retry.
    EXPECT_FALSE(files::create_new(folder / "weg", "~a-", ".tmp", files::Mode::binary).file);
}

TEST(Files, TextModeEndsLinesThePlatformsWay) {
    const fixture::TempFolder temp("files_text");
    const fs::path& folder = temp.path();
    files::NewFile file = files::create_new(folder, "t-", ".txt", files::Mode::text);
    ASSERT_TRUE(file.file);
    ASSERT_TRUE(write_text(file.file, "a\nb\n"));
#ifdef _WIN32
    EXPECT_EQ(read_back(file.path), "a\r\nb\r\n");
#else
    EXPECT_EQ(read_back(file.path), "a\nb\n");
#endif
}

TEST(Files, NamesWithAccentsAndLongPathsWork) {
    const std::string name = "Lönen été 2023 – ‘€’";
    EXPECT_EQ(files::text(files::from_text(name)), name);
    EXPECT_EQ(files::generic_text(files::from_text("C:/map/" + name)), "C:/map/" + name);

    // Folders of 60 characters, deep enough to pass 300 characters in all.
    const fixture::TempFolder temp("files_long");
    const fs::path& folder = temp.path();
    fs::path deep = folder;
    while (files::text(deep).size() < 300) deep /= files::from_text("Lönen " + std::string(54, 'x'));
#ifdef _WIN32
    // Made in the long form: CreateDirectoryW refuses long plain paths.
    fs::create_directories(fs::path(L"\\\\?\\" + fs::absolute(deep).make_preferred().native()));
#else
    fs::create_directories(deep);
#endif
    files::NewFile file = files::create_new(deep, "~lang-", ".tmp", files::Mode::binary);
    ASSERT_TRUE(file.file) << files::text(deep);
    ASSERT_TRUE(write_text(file.file, "diep"));
    const fs::path target = deep / files::from_text("aangifte été.xml");
    EXPECT_TRUE(files::replace(file.path, target));
    EXPECT_EQ(read_back(target), "diep");
    EXPECT_FALSE(files::read_only(target));
    EXPECT_TRUE(files::remove(target));
    EXPECT_EQ(read_back(target), "<niet te openen>");
}

}  // namespace
