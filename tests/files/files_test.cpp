// The file layer: new files are made exclusively under fresh names and held while written,
// a read-only target is never replaced, a sweep takes only what no one holds, a scratch
// file leaves no name behind, names with accents survive the trip to text and back, and a
// path longer than Windows' old 260-character limit works like any other.
#include "files/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/scratch.h"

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

    // And so do the output's way into place and a scratch file.
    files::NewFile output = files::create_new(deep, "~lang-", ".tmp", files::Mode::binary);
    ASSERT_TRUE(output.file);
    ASSERT_EQ(std::fwrite("diep", 1, 4, output.file.get()), 4u);
    EXPECT_TRUE(files::commit(output, target));
    EXPECT_EQ(read_back(target), "diep");
    EXPECT_TRUE(files::Scratch::create(deep, "~lang-", ".tmp").has_value());
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(files::text(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

bool claimed(std::string_view name) { return name.starts_with("~a-"); }

TEST(Files, CommitPutsTheWholeFileInPlaceOrLeavesTheTargetAlone) {
    const fixture::TempFolder temp("files_commit");
    const fs::path& folder = temp.path();
    const fs::path target = folder / "doel.txt";
    fixture::write_file(target, "oud");

    files::NewFile first = files::create_new(folder, "~a-", ".tmp", files::Mode::binary);
    ASSERT_TRUE(first.file);
    ASSERT_EQ(std::fwrite("nieuw", 1, 5, first.file.get()), 5u);  // still in the C library's buffer
    EXPECT_TRUE(files::commit(first, target));
    EXPECT_EQ(read_back(target), "nieuw");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"doel.txt"});

    // A read-only target stays as it was, and the new file goes.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    files::NewFile second = files::create_new(folder, "~a-", ".tmp", files::Mode::binary);
    ASSERT_TRUE(second.file);
    ASSERT_EQ(std::fwrite("later", 1, 5, second.file.get()), 5u);
    EXPECT_FALSE(files::commit(second, target));
    EXPECT_EQ(read_back(target), "nieuw");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"doel.txt"});
    fs::permissions(target, fs::perms::owner_all);
}

// What a killed run left goes; what a run still writes stays, and can still be put in
// place; what is not ours stays.
TEST(Files, SweepRemovesOnlyOurFilesThatNoOneHolds) {
    const fixture::TempFolder temp("files_sweep");
    const fs::path& folder = temp.path();
    files::NewFile left = files::create_new(folder, "~a-", ".tmp", files::Mode::binary);
    ASSERT_TRUE(left.file);
    left.file.reset();  // its run was killed
    files::NewFile held = files::create_new(folder, "~a-", ".tmp", files::Mode::binary);
    ASSERT_TRUE(held.file);
    ASSERT_EQ(std::fwrite("heel", 1, 4, held.file.get()), 4u);
    fixture::write_file(folder / "~b-0123456789abcdef.tmp", "niet van ons");

    files::sweep(folder, claimed);
    EXPECT_FALSE(fs::exists(left.path));
    EXPECT_TRUE(fs::exists(held.path));
    EXPECT_TRUE(fs::exists(folder / "~b-0123456789abcdef.tmp"));
    EXPECT_TRUE(files::commit(held, folder / "doel.txt"));
    EXPECT_EQ(read_back(folder / "doel.txt"), "heel");

    // A missing folder is nothing to sweep.
    files::sweep(folder / "weg", claimed);
}

TEST(Files, ScratchFileHasNoNameLeftAndReadsBackAtAnyOffset) {
    const fixture::TempFolder temp("files_scratch");
    const fs::path& folder = temp.path();
    {
        std::optional<files::Scratch> scratch = files::Scratch::create(folder, "~a-", ".tmp");
        ASSERT_TRUE(scratch.has_value());
        const std::string bytes = "0123456789";
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), scratch->file()), bytes.size());
        ASSERT_EQ(std::fflush(scratch->file()), 0);
#ifdef _WIN32
        // Named while it is open, and shared with no one: no other program, nor a sweep,
        // can open or remove it.
        ASSERT_EQ(names_in(folder), std::vector<std::string>{files::text(scratch->file_name())});
        EXPECT_EQ(read_back(scratch->name()), "<niet te openen>");
        files::sweep(folder, claimed);
        EXPECT_EQ(names_in(folder).size(), 1u);
#else
        EXPECT_EQ(names_in(folder), std::vector<std::string>{});
        // The name it would have had, which the sweep must know all the same.
        const std::string name = files::text(scratch->file_name());
        EXPECT_TRUE(name.size() == 3 + 16 + 4 && name.starts_with("~a-") && name.ends_with(".tmp")) << name;
#endif
        struct Case {
            std::uint64_t offset;
            std::size_t size;
            std::string expected;
        };
        const Case cases[] = {{0, 10, "0123456789"}, {7, 2, "78"}, {8, 5, "89"}, {10, 3, ""}, {99, 1, ""}};
        for (const Case& c : cases) {
            std::string out(c.size, '\0');
            const std::optional<std::size_t> got = scratch->read_at(c.offset, out.data(), c.size);
            ASSERT_TRUE(got.has_value()) << c.offset;
            out.resize(*got);
            EXPECT_EQ(out, c.expected) << "from " << c.offset;
        }
    }
    EXPECT_EQ(names_in(folder), std::vector<std::string>{});
    EXPECT_FALSE(files::Scratch::create(folder / "weg", "~a-", ".tmp").has_value());
}

}  // namespace
