// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_file.h"
#include "settings/settings_commands.h"

#include "common/permissions.h"
#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "fake_window.h"
#include "platform/file_system.h"
#include "platform/temporary_names.h"
#include "program_copy.h"
#include "settings_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// These tests run in a copy of the test program in a temporary folder (see program_copy.h),
// where the default settings file beside the program is theirs to write.
namespace kestrova {
namespace {

using IniFile::GetIniValue;
using IniFile::SetIniValue;
using testing::BesideProgramCopy;
using testing::FakeWindow;
using testing::Listing;
using testing::MainFormWindow;
using testing::ReadBytes;
using testing::ScriptedBox;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// An empty value comes back as an empty string and a missing one as nullopt, so a test can tell
// the two apart. The tests that pass a section and key call testing::Lookup, which is a different
// function.
std::optional<std::string> Lookup(const std::string& file) {
    std::string value;
    bool notFound = false;
    // The return value alone decides here; notFound is passed because the call takes it, and its
    // result is not looked at.
    if (!GetIniValue("S", "k", value, notFound, file))
        return std::nullopt;
    return value;
}

TEST(DefaultSettingsFile, ReadingFallsBackWhenNoFileHasTheName) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    TempFolder temp;
    WriteBytes(temp / "own.ini", "[S]\r\nk=own\r\n");
    std::filesystem::create_directory(temp / "folder.ini");
    // Four ways for a name to lead to no file: empty, absent, a folder, and a bare name. The last
    // does exist in temp, but nothing in the name says so, and it is not looked for there.
    const std::string noFileNames[] = {"", temp / "missing.ini", temp / "folder.ini", "own.ini"};

    // This pass runs before the default file exists, so the answers of the second pass can only
    // come from that file.
    for (const std::string& name : noFileNames)
        EXPECT_EQ(Lookup(name), std::nullopt) << name;
    WriteBytes(BesideProgramCopy::DefaultFile(), "[S]\r\nk=default\r\n");
    for (const std::string& name : noFileNames)
        EXPECT_EQ(Lookup(name), "default") << name;
    // The default file holds the same key by now, so this shows that a named file that exists wins
    // over it.
    EXPECT_EQ(Lookup(temp / "own.ini"), "own");
}

TEST(DefaultSettingsFile, WritingFallsBackForAnEmptyOrBareName) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    // The working folder is the program's folder here, so a bare name written as given
    // would show up beside the default file.
    const std::string folder = platform::ProgramFolder();
    SetIniValue("S", "empty", "1", "");
    // Both keys have to land in one file: the second store keeps the first key and adds its own
    // below it in the same section.
    SetIniValue("S", "bare", "2", "bare.ini");
    EXPECT_EQ(ReadBytes(BesideProgramCopy::DefaultFile()), "[S]\r\nempty=1\r\nbare=2\r\n");
    EXPECT_FALSE(platform::FileExists(folder + "/bare.ini"));

    TempFolder temp;
    SetIniValue("S", "named", "3", temp / "named.ini");
    // A relative name with a folder part is not a bare name. It is taken as given, and the missing
    // folder makes the store throw instead of falling back to the default file.
    EXPECT_THROW(SetIniValue("S", "unreachable", "4", "missing/x.ini"), Failure);
    EXPECT_EQ(ReadBytes(temp / "named.ini"), "[S]\r\nnamed=3\r\n");
    // Neither the named store nor the failed one may have touched the default file, so its bytes
    // are the same as before them.
    EXPECT_EQ(ReadBytes(BesideProgramCopy::DefaultFile()), "[S]\r\nempty=1\r\nbare=2\r\n");
}

TEST(DefaultSettingsFile, FirstStartKeepsTheDesignedValuesAndTheCloseStoresThirtyKeys) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    ScriptedBox box;
    FakeWindow first = MainFormWindow();
    Form_Load(first);
    // With no default file to read, the load must assign nothing at all, which is stronger than
    // ending up with equal values.
    EXPECT_TRUE(first.SetSoFar().empty());
    first["txtTitle"].text = "Film";
    first["cckSimulate"].check = 1;
    // Both option buttons are set by hand, so that the file gets a 1 for the one and a 0 for the
    // other.
    first["OptionHibernate"].selected = true;
    first["OptionNothing"].selected = false;
    Form_Unload(first);
    // The whole file is compared, which pins the order of the keys as well as their values. An
    // empty text box is stored as the marker #&# Empty #&#, while options and check boxes are
    // stored as 0 or 1.
    EXPECT_EQ(ReadBytes(BesideProgramCopy::DefaultFile()),
              "[MainForm]\r\n"
              "OptionHibernate=1\r\nOptionSuspend=0\r\nOptionNothing=0\r\n"
              "cckRunCompression=0\r\ncckRunReindexing=0\r\ncckRunDemultiplexing=0\r\n"
              "cckSimulate=1\r\n"
              "txtProjectXPath=#&# Empty #&#\r\ntxtJavaPath=#&# Empty #&#\r\n"
              "txtARInput=#&# Empty #&#\r\ntxtAROutput=#&# Empty #&#\r\n"
              "txtStopOffset=#&# Empty #&#\r\ntxtStartOffset=#&# Empty #&#\r\n"
              "txtRight=#&# Empty #&#\r\ntxtLeft=#&# Empty #&#\r\n"
              "txtBottom=#&# Empty #&#\r\ntxtTop=#&# Empty #&#\r\n"
              "txtVOBFolder=#&# Empty #&#\r\ntxtTitle=Film\r\n"
              "txtOutputFolder=#&# Empty #&#\r\n"
              "optWav=0\r\noptAC3_3=0\r\noptAC3_2=0\r\noptAC3=0\r\noptMPA=1\r\n"
              "txtVirtualDubFolder=#&# Empty #&#\r\ntxtVirtualDubConfiguration=#&# Empty #&#\r\n"
              "txtDGIndexPath=#&# Empty #&#\r\ntxtDGDecodePath=#&# Empty #&#\r\n"
              "txtmpasourcePath=#&# Empty #&#\r\n");

    // A second window starts from the designed values, so whatever it shows of the changes made
    // above has come through the file.
    FakeWindow next = MainFormWindow();
    Form_Load(next);
    EXPECT_EQ(next["txtTitle"].text, "Film");
    EXPECT_EQ(next["cckSimulate"].check, 1);
    EXPECT_TRUE(next["OptionHibernate"].selected);
    // Restoring a selected option counts as one click on it; a second assignment during the load
    // would show up here.
    EXPECT_EQ(next["OptionHibernate"].clicks, 1);
    EXPECT_FALSE(next["OptionNothing"].selected);
    EXPECT_TRUE(box.Shown().empty());
}

TEST(DefaultSettingsFile, ADamagedValueCostsOnlyItsOwnControl) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    const std::pair<const char*, const char*> paths[] = {
        {"txtJavaPath", "/usr/bin/java"},
        {"txtVOBFolder", "/media/dvd/VIDEO_TS"},
        {"txtOutputFolder", "/home/user/films"},
        {"txtVirtualDubFolder", "/opt/vd"},
    };
    // The 3 is no value that the check box accepts. It stands ahead of the four paths in the file,
    // and the option before it is valid, so there are good values on both sides of the damage.
    std::string file = "[MainForm]\r\nOptionSuspend=1\r\ncckRunReindexing=3\r\n";
    for (const auto& [key, path] : paths)
        file += std::string(key) + "=" + path + "\r\n";
    // Both answers must lead to the same result: even Abort gives up only the damaged control and
    // not the rest of the load.
    for (const int32_t answer : {AutoErrorHandler::Ignore, AutoErrorHandler::Abort}) {
        WriteBytes(BesideProgramCopy::DefaultFile(), file);
        ScriptedBox box({answer});
        FakeWindow window = MainFormWindow();
        // The check box starts at 1, not at its designed 0, so that a control left alone can be
        // told from one that was reset.
        window["cckRunReindexing"].check = 1;
        Form_Load(window);
        ASSERT_EQ(box.Shown().size(), 1u) << answer;
        EXPECT_THAT(box.Shown()[0].text,
                    ::testing::HasSubstr("'Invalid property value: cckRunReindexing' (380)\r\n"
                                         "in module MainForm procedure Form_Load, line "));
        EXPECT_TRUE(window["OptionSuspend"].selected) << answer;
        EXPECT_EQ(window["cckRunReindexing"].check, 1) << answer;
        for (const auto& [key, path] : paths)
            EXPECT_EQ(window[key].text, path) << answer;

        // The close stores what the window shows: the paths as they were, the check box as
        // it was kept.
        Form_Unload(window);
        for (const auto& [key, path] : paths)
            EXPECT_EQ(testing::Lookup(BesideProgramCopy::DefaultFile(), "MainForm", key), path)
                << answer;
        // The damaged 3 is gone from the file after the close: the check box kept its 1, and that
        // is what gets stored.
        EXPECT_EQ(testing::Lookup(BesideProgramCopy::DefaultFile(), "MainForm", "cckRunReindexing"),
                  "1");
    }
}

// The names in folder that a write of the default settings file by process pid makes.
std::vector<std::string> WritesOf(const std::string& folder, pid_t pid) {
    // The dot after the number belongs to the match: without it, process 12 would also claim a
    // file such as Kestrova.ini.123.0.tmp.
    const std::string stem = "Kestrova.ini." + std::to_string(pid) + ".";
    std::vector<std::string> names;
    for (const std::string& name : Listing(folder))
        if (name.starts_with(stem))
            names.push_back(name);
    return names;
}

// A process that stores into the default settings file without end; stopped while its new
// file stands beside the old one, then killed.
pid_t KillAStoreHalfWay() {
    const std::string folder = platform::ProgramFolder();
    // The stop can come too late, when the new file has already taken its final place. Each round
    // then starts over with a fresh child until one is caught with its file still there.
    for (;;) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            // Two values of 8 MiB each, stored in turn as i goes 0, 1, 0: every store has a change
            // to write, and the size keeps the new file around long enough to be seen.
            const std::string values[] = {std::string(8 << 20, 'a'), std::string(8 << 20, 'b')};
            for (int i = 0;; i = 1 - i)
                SetIniValue("MainForm", "txtTitle", values[i], "");
        }
        // Polls without a pause, since the file is there only for a short time and a sleep could
        // miss it.
        while (WritesOf(folder, writer).empty()) {
        }
        ::kill(writer, SIGSTOP);
        // Looked up again after the stop signal, because the store may have finished between the
        // last poll and the signal.
        const bool leftBehind = !WritesOf(folder, writer).empty();
        ::kill(writer, SIGKILL);
        // The child is reaped before its number is returned, so that the number belongs to no
        // process any more, not even to a zombie.
        int status = 0;
        ::waitpid(writer, &status, 0);
        if (leftBehind)
            return writer;
    }
}

TEST(DefaultSettingsFile, AStartRemovesWhatAKilledStoreLeftAndNothingElse) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    const std::string folder = platform::ProgramFolder();
    const pid_t killed = KillAStoreHalfWay();
    // Without a leftover to begin with, the comparison at the end would hold even if the start
    // removed nothing.
    ASSERT_FALSE(WritesOf(folder, killed).empty());
    // Another Kestrova whose store goes on right now.
    const pid_t storing = ::fork();
    // This child stores nothing. It only lends its number, that of a living process, to the first
    // of the file names below.
    if (storing == 0) {
        ::pause();
        ::_exit(0);
    }
    // Each name misses being a leftover by one thing: its maker still lives, it has a further
    // ending, it belongs to another file, or it carries no process number.
    const std::string others[] = {
        "Kestrova.ini." + std::to_string(storing) + ".0.tmp",
        "Kestrova.ini." + std::to_string(killed) + ".0.tmp.old",
        "Other.ini." + std::to_string(killed) + ".0.tmp",
        "Kestrova.ini.tmp",
    };
    for (const std::string& name : others)
        WriteBytes((std::filesystem::path(folder) / name).string(), "x");
    // Long enough ago that only their names and makers keep them.
    for (const std::string& name : Listing(folder))
        if (name.starts_with("Kestrova.ini.") || name.starts_with("Other.ini."))
            fs::last_write_time(fs::path(folder) / name,
                                fs::file_time_type::clock::now() - 2 * WholeFile::kLeftoverAge);
    // The expected listing is taken before the start, and only the killed process's files ending
    // in .tmp are struck from it. The .tmp.old file of the same process stays in.
    std::vector<std::string> expected = Listing(folder);
    std::erase_if(expected, [&](const std::string& name) {
        return name.starts_with("Kestrova.ini." + std::to_string(killed) + ".") &&
               name.ends_with(".tmp");
    });

    ScriptedBox box;
    FakeWindow window = MainFormWindow();
    // The load is what clears the leftovers. The pausing child has to be alive while it runs, so
    // it is killed only afterwards.
    Form_Load(window);
    ::kill(storing, SIGKILL);
    ::waitpid(storing, nullptr, 0);
    EXPECT_EQ(Listing(folder), expected);
    EXPECT_TRUE(box.Shown().empty());
}

// The program's folder for as long as the object lives: as an installed program's is, where
// nobody makes a new file, or as a portable copy's, which takes new files from anyone (so
// also from the ordinary user that a test run as root becomes).
class ProgramFolderAccess {
public:
    explicit ProgramFolderAccess(bool takesNewFiles) {
        const fs::perms readable = fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
        // Without write permission on the folder no name can be added, renamed or removed in it,
        // yet a file already there can still be written if its own permissions allow it.
        fs::permissions(platform::ProgramFolder(), takesNewFiles ? fs::perms::all : readable);
    }
    // Gives the owner full access again, not the mode found before. Later steps rely on this to
    // remove or create files in the folder.
    ~ProgramFolderAccess() { fs::permissions(platform::ProgramFolder(), fs::perms::owner_all); }
    // A copy would open the folder again at its own end, while the first object still counts on
    // its being closed.
    ProgramFolderAccess(const ProgramFolderAccess&) = delete;
    ProgramFolderAccess& operator=(const ProgramFolderAccess&) = delete;
};

class ReadOnlyProgramFolder : public ProgramFolderAccess {
public:
    ReadOnlyProgramFolder() : ProgramFolderAccess(false) {}
};

TEST(DefaultSettingsFile, AWritableFileInAProgramFolderThatTakesNoNewFileIsStoredInPlace) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    WriteBytes(BesideProgramCopy::DefaultFile(), "[MainForm]\r\ntxtTitle=Older\r\n");
    // Open to everyone, because the store may run as another user than the one who made the file.
    fs::permissions(BesideProgramCopy::DefaultFile(), fs::perms::all);
    // Taken before the folder is closed and compared at the end, so that a helper file left behind
    // by the store in place would be noticed.
    const std::vector<std::string> before = Listing(platform::ProgramFolder());
    const ReadOnlyProgramFolder readOnly;
    TempFolder temp;
    testing::WherePermissionsBind(temp, [&](const fs::path&) {
        ScriptedBox box;
        FakeWindow window = MainFormWindow();
        window["txtTitle"].text = "Newer";
        Form_Unload(window);
        EXPECT_TRUE(box.Shown().empty());
        // Reading back through a new window shows that the store replaced Older, and that the next
        // start finds the file in the same place.
        FakeWindow next = MainFormWindow();
        Form_Load(next);
        EXPECT_EQ(next["txtTitle"].text, "Newer");
    });
    EXPECT_EQ(Listing(platform::ProgramFolder()), before);
}

// The user's settings file, with XDG_CONFIG_HOME set to a folder in home (for the rest of the
// process).
std::string UserFileIn(const fs::path& home) {
    const std::string configuration = (home / "config").string();
    ::setenv("XDG_CONFIG_HOME", configuration.c_str(), 1);
    // Only the path is put together here. Neither folder is made, so a test that wants the file to
    // exist makes them first.
    return configuration + "/kestrova/Kestrova.ini";
}

TEST(DefaultSettingsFile, LiesBesideTheProgramWhereItCanElseWithTheUser) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    const std::optional<std::string> none;
    // For example, the fourth case has both files and a folder that takes no new one: the load
    // shows Program and the close stores beside the program, leaving the user's file alone. In the
    // third case neither file exists, so nothing is restored and the close stores with the user.
    const struct {
        const char* name;
        bool programFile;
        bool readOnlyFolder;
        bool userFile;
        bool withUser; // where the close stores
        std::optional<std::string> restored;
    } cases[] = {
        {"portable copy with its file", true, false, false, false, "Program"},
        {"portable copy in a folder that takes a new file", false, false, false, false, none},
        {"program folder that takes no new file", false, true, false, true, none},
        {"user's file and program folder's file", true, true, true, false, "Program"},
        {"user's file only", false, true, true, true, "User"},
    };
    const std::string programFile = BesideProgramCopy::DefaultFile();
    for (const auto& c : cases) {
        // Clears away the file of the case before. This works because that case's folder object
        // has ended by now and made the folder writable again.
        fs::remove(programFile);
        if (c.programFile) {
            WriteBytes(programFile, "[MainForm]\r\ntxtTitle=Program\r\n");
            fs::permissions(programFile, fs::perms::all);
        }
        // Comes after the program's file is written, since a closed folder would refuse to take
        // it.
        const ProgramFolderAccess folder(!c.readOnlyFolder);
        TempFolder temp;
        testing::WherePermissionsBind(temp, [&](const fs::path& home) {
            const std::string userFile = UserFileIn(home);
            if (c.userFile) {
                ASSERT_TRUE(platform::MakeFolders(userFile.substr(0, userFile.rfind('/'))));
                WriteBytes(userFile, "[MainForm]\r\ntxtTitle=User\r\n");
            }
            ScriptedBox box;
            FakeWindow window = MainFormWindow();
            Form_Load(window);
            // A case without a restored value expects the empty text that the title box starts
            // with.
            EXPECT_EQ(window["txtTitle"].text, c.restored.value_or("")) << c.name;
            window["txtTitle"].text = "Stored";
            Form_Unload(window);
            EXPECT_TRUE(box.Shown().empty()) << c.name;

            const std::string& stored = c.withUser ? userFile : programFile;
            const std::string& other = c.withUser ? programFile : userFile;
            EXPECT_EQ(testing::Lookup(stored, "MainForm", "txtTitle"), "Stored") << c.name;
            // Asks whether the file not stored to was there at the start. If it was, it must still
            // have its own title; if not, the close must not have made it. In the fourth case that
            // file is the user's, which keeps User.
            if (c.withUser ? c.programFile : c.userFile)
                EXPECT_NE(testing::Lookup(other, "MainForm", "txtTitle"), "Stored") << c.name;
            else
                EXPECT_FALSE(fs::exists(other)) << c.name;
            FakeWindow next = MainFormWindow();
            Form_Load(next);
            EXPECT_EQ(next["txtTitle"].text, "Stored") << c.name;
        });
    }
}

// A copy of the program that brings its own settings file keeps to it, also read-only; when
// the user has a file of their own, the failed store says which file it uses, and why.
TEST(DefaultSettingsFile, AReadOnlyCopysFileSaysWhyItIsUsedInPlaceOfTheUsersOwn) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    const std::string programFile = BesideProgramCopy::DefaultFile();
    for (const bool userFile : {true, false}) {
        WriteBytes(programFile, "[MainForm]\r\ntxtTitle=Program\r\n");
        // The file is readable but not writable, and the folder below takes no new file, so the
        // store can neither write in place nor put a new file in its place.
        fs::permissions(programFile,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const ReadOnlyProgramFolder readOnly;
        TempFolder temp;
        testing::WherePermissionsBind(temp, [&](const fs::path& home) {
            const std::string ownFile = UserFileIn(home);
            if (userFile) {
                ASSERT_TRUE(platform::MakeFolders(ownFile.substr(0, ownFile.rfind('/'))));
                WriteBytes(ownFile, "[MainForm]\r\ntxtTitle=User\r\n");
            }
            ScriptedBox box({AutoErrorHandler::Abort});
            FakeWindow window = MainFormWindow();
            Form_Load(window);
            EXPECT_EQ(window["txtTitle"].text, "Program");
            window["txtTitle"].text = "Stored";
            Form_Unload(window);
            ASSERT_EQ(box.Shown().size(), 1u) << userFile;
            const std::string& text = box.Shown()[0].text;
            // This beginning is common to both rounds; what follows the file name depends on
            // whether the user has a file too.
            EXPECT_THAT(text, ::testing::HasSubstr("'Permission denied: " + programFile));
            if (userFile) {
                EXPECT_THAT(text, ::testing::HasSubstr(
                                      "; the settings file beside the program is used while it "
                                      "is there, in place of the user's own " +
                                      ownFile + "' (70)"));
                EXPECT_EQ(testing::Lookup(ownFile, "MainForm", "txtTitle"), "User");
            } else {
                // The closing quote directly after the name shows that no explanation was added,
                // as there is no user's file to mention.
                EXPECT_THAT(text, ::testing::HasSubstr(programFile + "' (70)"));
            }
        });
        // Makes the file writable again, so that the next round can write it anew.
        fs::permissions(programFile, fs::perms::owner_all);
    }
}

TEST(DefaultSettingsFile, TheUsersFolderIsMadeForTheUserAlone) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    // No default file exists and the folder takes none, which sends the store to the user's
    // folder.
    const ReadOnlyProgramFolder readOnly;
    TempFolder temp;
    testing::WherePermissionsBind(temp, [&](const fs::path& home) {
        const std::string userFile = UserFileIn(home);
        ScriptedBox box;
        FakeWindow window = MainFormWindow();
        Form_Unload(window);
        struct stat info {};
        ASSERT_EQ(::stat(userFile.substr(0, userFile.rfind('/')).c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also holds and leaves the permissions:
        // everything for the owner, nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(fs::is_regular_file(userFile));
    });
}

TEST(DefaultSettingsFile, NowhereToStoreIsReportedOnceAndRetryStoresEverything) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    const ReadOnlyProgramFolder readOnly;
    TempFolder temp;
    testing::WherePermissionsBind(temp, [&](const fs::path& home) {
        const std::string userFile = UserFileIn(home);
        const fs::path configuration = home / "config";
        fs::create_directory(configuration);
        // The folder can be entered and listed but takes no new entry, so the kestrova folder
        // below it cannot be made until the message box handler opens it.
        fs::permissions(configuration, fs::perms::owner_read | fs::perms::owner_exec);
        std::vector<std::string> shown;
        AutoErrorHandler::ScopedMessageBox user([&](const AutoErrorHandler::BoxRequest& request) {
            shown.push_back(request.text);
            fs::permissions(configuration, fs::perms::owner_all); // the user mends it
            // The permissions are mended before this answer is given, so the repeated attempt
            // succeeds and a second box would mean a real failure.
            return static_cast<int32_t>(AutoErrorHandler::Retry);
        });
        FakeWindow window = MainFormWindow();
        window["txtTitle"].text = "Film";
        Form_Unload(window);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_THAT(shown[0], ::testing::HasSubstr("'Path not found: " + userFile + "' (76)"));
        EXPECT_THAT(shown[0], ::testing::HasSubstr("procedure Form_Unload"));
        const std::string stored = ReadBytes(userFile);
        // The start, one value in the middle and the last key are checked, so that a Retry that
        // resumed part of the way through, leaving out earlier keys, would be noticed.
        EXPECT_THAT(stored, ::testing::StartsWith("[MainForm]\r\nOptionHibernate=0\r\n"));
        EXPECT_THAT(stored, ::testing::HasSubstr("\r\ntxtTitle=Film\r\n"));
        EXPECT_THAT(stored, ::testing::EndsWith("\r\ntxtmpasourcePath=#&# Empty #&#\r\n"));
    });
}

} // namespace
} // namespace kestrova
