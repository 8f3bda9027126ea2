// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/job_preparation.h"

#include "common/hidden_file.h"
#include "common/permissions.h"
#include "common/temp_folder.h"
#include "platform/file_system.h"
#include "support/error_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace kestrova {
namespace {

using testing::TempFolder;

// Checks how folder and file names are made ready before the tools start. NormalisedFolder ends a
// folder in the separator, and LongWorkFolder then simply appends the title, so it relies on that
// separator being there. CreateWorkFolderWhenMissing must come before PathForTools, which fails
// when the folder does not exist. VOBFiles splits the selection into names. The folder tests work
// on real temporary folders, and NumberOfFailure turns a thrown Failure into its number for
// comparison.
TEST(NormalisedFolder, EndsInTheSeparator) {
    struct Case {
        PathStyle style;
        std::string folder;
        std::string expected;
    };
    // The separator is added unless the text already ends in that style's own one, which is why a
    // Windows path ending in a backslash still gains a "/" in POSIX style.
    const Case cases[] = {
        {PathStyle::Windows, R"(C:\VOB)", R"(C:\VOB\)"},
        {PathStyle::Windows, R"(C:\VOB\)", R"(C:\VOB\)"},
        {PathStyle::Windows, "", "\\"},               // an empty field becomes the root
        {PathStyle::Windows, "C:/VOB/", "C:/VOB/\\"}, // "/" is no separator there
        {PathStyle::Posix, "/home/u/vob", "/home/u/vob/"},
        {PathStyle::Posix, "/home/u/vob/", "/home/u/vob/"},
        {PathStyle::Posix, "", "/"},
        {PathStyle::Posix, R"(C:\VOB\)", "C:\\VOB\\/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalisedFolder(c.folder, c.style), c.expected) << c.folder;
}

TEST(LongWorkFolder, IsTheOutputFolderFollowedByTheTitle) {
    EXPECT_EQ(LongWorkFolder(R"(D:\Out\)", "Movie"), R"(D:\Out\Movie)");
    EXPECT_EQ(LongWorkFolder("/home/u/out/", "Movie"), "/home/u/out/Movie");
    EXPECT_EQ(LongWorkFolder("/home/u/out/", ""), "/home/u/out/"); // the output folder itself
    // An empty output field becomes "/" first, so the work folder lands directly under the root.
    EXPECT_EQ(LongWorkFolder(NormalisedFolder("", PathStyle::Posix), "Movie"), "/Movie");
}

TEST(VOBFiles, SplitsTheSelectionAtEverySemicolon) {
    using Names = std::vector<std::string>;
    // One name more than there are semicolons, so "a;;b" gives three with an empty one in the
    // middle. The empty text is the exception: it gives no name at all, not one empty name.
    EXPECT_EQ(VOBFiles("VTS_01_1.VOB;VTS_01_2.VOB"), (Names{"VTS_01_1.VOB", "VTS_01_2.VOB"}));
    EXPECT_EQ(VOBFiles("a;;b"), (Names{"a", "", "b"}));
    EXPECT_EQ(VOBFiles(""), Names{});
    EXPECT_EQ(VOBFiles(";"), (Names{"", ""}));
    EXPECT_EQ(VOBFiles("only.VOB"), Names{"only.VOB"});
}

TEST(WorkFolder, IsCreatedWhenMissingAndUsedInItsShortForm) {
    TempFolder temp;
    const PathStyle style = platform::NativePathStyle();
    const std::string work = LongWorkFolder(NormalisedFolder(temp.Path().string(), style), "Movie");
    CreateWorkFolderWhenMissing(work);
    EXPECT_TRUE(std::filesystem::is_directory(work));
    // The tools may get another spelling of the path, so this compares the folders that both paths
    // reach, not their text. Only for POSIX is the exact text known, and it is checked below.
    EXPECT_TRUE(std::filesystem::equivalent(platform::PathForTools(work), work));
    if (style == PathStyle::Posix) {
        EXPECT_EQ(platform::PathForTools(work), std::filesystem::canonical(work).string());
    }
    CreateWorkFolderWhenMissing(work); // an existing folder is used as it is
    EXPECT_TRUE(std::filesystem::is_directory(work));
}

TEST(WorkFolder, OnPosixTheToolsGetItsPathWithLinksAndDotsResolved) {
    if (platform::NativePathStyle() == PathStyle::Windows)
        GTEST_SKIP() << "the POSIX form";
    TempFolder temp;
    std::filesystem::create_directory(temp.Path() / "real");
    std::filesystem::create_directory_symlink(temp.Path() / "real", temp.Path() / "link");
    // The path enters the link, goes back up and enters the real folder. The expected side is made
    // canonical too, because the temporary folder's own path may contain links.
    EXPECT_EQ(platform::PathForTools(temp / "link/../real/./"),
              std::filesystem::canonical(temp.Path() / "real").string());
    EXPECT_EQ(platform::PathForTools(temp / "link"),
              std::filesystem::canonical(temp.Path() / "real").string());
}

// Returns 0 when the action throws nothing. A Failure must also carry a description, and any other
// exception passes through and fails the test.
int NumberOfFailure(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        EXPECT_FALSE(failure.Info().description.empty());
        return failure.Info().number;
    }
    return 0;
}

TEST(WorkFolder, FailuresNameTheCauseAndCreateNothing) {
    TempFolder temp;
    const std::string missingParent =
        temp / "no-such-folder" + Separator(platform::NativePathStyle()) + "Movie";
    // Only the last level is created, so a missing parent is an error and is not made on the way.
    EXPECT_EQ(NumberOfFailure([&] { CreateWorkFolderWhenMissing(missingParent); }), 76);
    EXPECT_EQ(NumberOfFailure([&] { platform::PathForTools(missingParent); }), 76);

    // A name the file system does not allow: too long for POSIX, a forbidden character for
    // Windows.
    const std::string notAllowed =
        temp / (platform::NativePathStyle() == PathStyle::Windows ? "a|b" : std::string(300, 'x'));
    EXPECT_EQ(NumberOfFailure([&] { CreateWorkFolderWhenMissing(notAllowed); }), 52);

    // An ordinary file named like the title keeps the folder from being created; the short
    // form then fails because there is no folder.
    const std::string file = temp / "Movie";
    testing::WriteBytes(file, "not a folder");
    EXPECT_EQ(NumberOfFailure([&] { CreateWorkFolderWhenMissing(file); }), 0);
    EXPECT_EQ(NumberOfFailure([&] { platform::PathForTools(file); }), 76);
    // The file in the way must keep its content after both calls.
    EXPECT_EQ(testing::ReadBytes(file), "not a folder");

    // A hidden entry is not seen, so creating over it is tried and fails.
    const std::string hidden = temp / testing::HiddenName("Movie2");
    testing::WriteBytes(hidden, "");
    testing::MakeHidden(hidden);
    EXPECT_EQ(NumberOfFailure([&] { CreateWorkFolderWhenMissing(hidden); }), 58);

    // Counts every entry, hidden ones included, to prove that the failed calls left nothing
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                            std::filesystem::directory_iterator()),
              2); // Movie and the hidden one, nothing else
}

TEST(WorkFolder, ReadOnlyParentIsPermissionDenied) {
    TempFolder temp;
    testing::WherePermissionsBind(temp, [](const std::filesystem::path& folder) {
        // Without the write permission the folder can still be listed and entered, but nothing can
        // be created in it.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
        EXPECT_EQ(
            NumberOfFailure([&] { CreateWorkFolderWhenMissing((folder / "Movie").string()); }), 70);
        // Gives the write permission back, since on POSIX nothing can be removed from a folder
        // that lacks it.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    });
}

TEST(JobPreparation, AnyTextGivesAResult) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(3);
    // The length is given because the last character is a zero byte, at which the constructor
    // would otherwise stop.
    const std::string alphabet("ab;\\/:. \"\0", 10);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int j = static_cast<int>(random() % 16); j > 0; --j)
            text.push_back(alphabet[random() % alphabet.size()]);
        for (PathStyle style : {PathStyle::Windows, PathStyle::Posix})
            EXPECT_EQ(NormalisedFolder(text, style).back(), Separator(style));
        // Counts each name with one semicolon after it; the last name has none, hence the 1 taken
        // off. For "a;;b" that is 2 + 1 + 2 - 1 = 4, the length of the text. The empty text gives
        // no names, and 0 - 1 would wrap around in size_t.
        size_t pieces = 0;
        for (const auto& name : VOBFiles(text))
            pieces += name.size() + 1;
        EXPECT_EQ(text.empty() ? 0 : pieces - 1, text.size());
    }
}

} // namespace
} // namespace kestrova
