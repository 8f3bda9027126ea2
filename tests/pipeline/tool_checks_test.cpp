// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/tool_checks.h"

#include "common/native_path.h"
#include "common/permissions.h"
#include "common/temp_folder.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrova {
namespace {

using testing::In;
using testing::TempFolder;
namespace fs = std::filesystem;

// Checks the problems reported about the outside tools of a run: a work folder that DGIndex cannot
// take, a folder where the settings file of ProjectX cannot be made, and a VirtualDub
// configuration without crop or resize placeholders. Each check gives an empty optional when there
// is nothing to report and otherwise the full message, which the tests compare word for word. The
// tests use real files in a temporary folder, because the answers depend on what exists on disk
// and, for the path checks, on the native path style held here.
const PathStyle kStyle = platform::NativePathStyle();

TEST(ToolChecks, AWorkFolderWithAListCharacterOfTheIndexerIsRefusedNamingItsField) {
    TempFolder temp;
    struct Case {
        std::string outputFolder; // inside temp
        std::string title;
        std::optional<std::string> problem;
    };
    // Starts with the quote that closes the one opened in each expected text: "The Title holds ',"
    // followed by this reads: The Title holds ',', which DGIndex cannot take.
    const std::string why = "', which DGIndex cannot take in the name of its input file";
    // The comma and the closing bracket are refused, while an opening bracket alone passes:
    // "[Movie" is accepted and "[Movie] 2" is reported for its "]".
    const Case cases[] = {
        {"Videos", "My Movie", std::nullopt},
        {"Videos", "Movie, Act 1", "The Title holds '," + why},
        {"Videos", "Movie]", "The Title holds ']" + why},
        {"Videos", "[Movie] 2", "The Title holds ']" + why},
        {"Videos", "[Movie", std::nullopt},
        {"A, B", "Movie", "The Output Folder holds '," + why},
        {"A]B", "Movie", "The Output Folder holds ']" + why},
        {"A]B", "Movie, 2", "The Title holds '," + why}, // the title's own comes first
        {"not made, yet", "Movie", "The Output Folder holds '," + why},
    };
    // Wine, as a Windows volume that makes short names, gives each of these names one without
    // the character, which the run then uses; POSIX has no short names.
    const bool shortNamesHide = kStyle == PathStyle::Windows;
    for (const auto& c : cases) {
        const std::string output = In(temp.Path().string(), c.outputFolder);
        // The one row whose folder is left unmade has no short name on disk, so its problem is
        // expected under either path style.
        const bool outputMade = c.outputFolder != "not made, yet";
        if (outputMade)
            fs::create_directories(output);
        // The title's folder does not exist yet at this point, so only a problem in an output
        // folder already made can vanish behind a short name. A problem in the Title is still
        // expected on Windows.
        const bool inOutput = c.problem && c.problem->find("Output Folder") != std::string::npos;
        EXPECT_EQ(IndexerWorkFolderProblem(output, c.title, kStyle),
                  inOutput && outputMade && shortNamesHide ? std::nullopt : c.problem)
            << c.outputFolder << " | " << c.title;
        // Also once the work folder exists, whose short form the run then takes.
        if (outputMade) {
            // With the title's folder made, every level of the path can have a short name, so the
            // Windows expectation becomes no problem for each row, even for "Movie, 2" inside
            // "A]B".
            fs::create_directories(In(output, c.title));
            EXPECT_EQ(IndexerWorkFolderProblem(output, c.title, kStyle),
                      shortNamesHide ? std::nullopt : c.problem)
                << c.outputFolder << " | " << c.title << ", made";
        }
    }
}

TEST(ToolChecks, AMissingProjectXSettingsFileIsAProblemOnlyWhereItCannotBeMade) {
    TempFolder temp;
    fs::create_directories(temp.Path() / "px");
    const std::string jar = In(temp / "px", "ProjectX.jar");
    EXPECT_EQ(ProjectXSettingsProblem(jar, kStyle), std::nullopt); // the run makes it
    EXPECT_EQ(ProjectXSettingsProblem(In(temp / "none", "ProjectX.jar"), kStyle), std::nullopt);
    testing::WherePermissionsBind(temp, [&](const fs::path& folder) {
        const std::string locked = (folder / "locked").string();
        fs::create_directory(locked);
        // Read and search without write: X.ini can still be looked for in the folder, but not
        // created there.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        const auto problem = ProjectXSettingsProblem(In(locked, "ProjectX.jar"), kStyle);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(*problem, "ProjectX.jar Full File Name: ProjectX needs its settings file beside "
                            "ProjectX.jar, and that folder takes no new file: create an empty " +
                                In(locked, "X.ini") +
                                " there, or keep ProjectX.jar in a folder of your own");
        // Write permission comes back just long enough to place an empty X.ini. It is taken away
        // again so that the file's presence, not a writable folder, is what clears the problem.
        fs::permissions(locked, fs::perms::owner_all);
        testing::WriteBytes(In(locked, "X.ini"), "");
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(ProjectXSettingsProblem(In(locked, "ProjectX.jar"), kStyle), std::nullopt);
        // Removing X.ini needs write permission on its folder, so the temporary folder could not
        // be cleaned up without this.
        fs::permissions(locked, fs::perms::owner_all);
    });
}

TEST(ToolChecks, AConfigurationWithoutPlaceholdersIsTold) {
    TempFolder temp;
    const std::string warning = "the VirtualDub configuration holds no crop or resize "
                                "placeholder: crop and size will not be applied";
    // The flag says whether the warning is expected. One placeholder is enough to stay silent: the
    // first row has only the clipping 10,10,10,10 and the second only the size 720,576. The third
    // has clipping 8,0,8,0 and size 704,576, neither of them a placeholder, so it is told.
    const std::pair<const char*, bool> cases[] = {
        {"VirtualDub.video.filters.instance[0].SetClipping(10,10,10,10);\r\n", false},
        {"VirtualDub.video.filters.instance[1].Config(720,576,0,4,3,1,0,0,1,1,720,576,2,0x0);\r\n",
         false},
        {"VirtualDub.video.filters.instance[0].SetClipping(8,0,8,0);\r\n"
         "VirtualDub.video.filters.instance[1].Config(704,576,0);\r\n",
         true},
        {"", true},
    };
    for (const auto& [text, told] : cases) {
        testing::WriteBytes(temp / "settings.vcf", text);
        EXPECT_EQ(ConfigurationPlaceholderProblem(temp / "settings.vcf"),
                  told ? std::optional<std::string>(warning) : std::nullopt)
            << text;
    }
    // No configuration at all is a choice of its own, or another problem.
    EXPECT_EQ(ConfigurationPlaceholderProblem(""), std::nullopt);
    EXPECT_EQ(ConfigurationPlaceholderProblem(temp / "none.vcf"), std::nullopt);
}

} // namespace
} // namespace kestrova
