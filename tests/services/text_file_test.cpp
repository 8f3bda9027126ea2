// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/text_file.h"

#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include "common/hidden_file.h"
#include "common/permissions.h"
#include "common/special_files.h"
#include "common/temp_folder.h"

#include <filesystem>
#include <vector>

namespace kestrova {
namespace {

using AutoErrorHandler::Abort;
using AutoErrorHandler::Ignore;
using AutoErrorHandler::Retry;
using testing::ReadBytes;
using testing::ScriptedBox;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

TEST(ReadFile, GivesTheBytesUnchanged) {
    TempFolder temp;
    // Bytes come in as the system's text, which on POSIX is the bytes themselves.
    const std::string bytes = std::string("a\r\nb\0\xff\rc\n", 9);
    WriteBytes(temp / "f.txt", bytes);
    EXPECT_EQ(ReadFile(temp / "f.txt"), platform::FromSystemText(bytes));
    WriteBytes(temp / "two.txt", "a\r\nb");
    EXPECT_EQ(ReadFile(temp / "two.txt").size(), 4u);
    WriteBytes(temp / "empty.txt", "");
    EXPECT_EQ(ReadFile(temp / "empty.txt"), "");
}

TEST(ReadFile, NoNormalFileGivesTheEmptyTextSilently) {
    TempFolder temp;
    ScriptedBox box;
    const std::string hidden = temp / testing::HiddenName("hidden");
    WriteBytes(hidden, "secret");
    testing::MakeHidden(hidden);
    fs::create_directory(temp.Path() / "folder");
    std::vector<std::string> names = {std::string(), temp / "missing", temp / "folder", hidden};
    for (const std::string& special : testing::NoRegularFiles(temp.Path()))
        names.push_back(special); // neither waited on nor read without end
    const testing::WaitLimit limit(20);
    for (const std::string& name : names)
        EXPECT_EQ(ReadFile(name), "") << name;
    EXPECT_TRUE(box.Shown().empty());
}

TEST(ReadFile, AFileLargerThanMemoryIsAnOutOfMemoryFailure) {
    TempFolder temp;
    const std::string huge = temp / "huge.vcf";
    if (!testing::MakeSparseFile(huge, uint64_t{1} << 42))
        GTEST_SKIP() << "this file system holds no file of 4 TiB";
    ScriptedBox box({Ignore});
    EXPECT_EQ(ReadFile(huge), "");
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_NE(box.Shown()[0].text.find("'Out of memory' (7)"), std::string::npos);
    EXPECT_NE(box.Shown()[0].text.find("procedure ReadFile"), std::string::npos);
}

TEST(ReadFile, AnUnreadableFileIsReportedAndAbortGivesTheEmptyText) {
    TempFolder temp;
    testing::WherePermissionsBind(temp, [](const fs::path& folder) {
        const std::string locked = (folder / "locked").string();
        WriteBytes(locked, "x");
        fs::permissions(locked, fs::perms::none);
        ScriptedBox box({Retry, Ignore, Abort});
        // Retry opens again, Ignore goes on to the read, which fails too; Abort ends it.
        EXPECT_EQ(ReadFile(locked), "");
        ASSERT_EQ(box.Shown().size(), 3u);
        EXPECT_NE(box.Shown()[0].text.find("'Permission denied: " + locked + "' (70)"),
                  std::string::npos);
        EXPECT_EQ(box.Shown()[0].text, box.Shown()[1].text);
        EXPECT_NE(box.Shown()[2].text.find("'Bad file name or number: " + locked + "' (52)"),
                  std::string::npos);
        EXPECT_NE(box.Shown()[2].text.find("procedure ReadFile"), std::string::npos);
    });
}

TEST(WriteFile, PutsALineEndAfterEachValue) {
    struct Case {
        const char* name;
        std::string before; // "" for no file
        WriteBody body;
        bool append;
        std::string after;
    };
    const Case cases[] = {
        {"two lines without a final line end", "", std::string("a\r\nb"), false, "a\r\nb\r\n"},
        {"a text ending in a line end gets two", "", std::string("a\r\n"), false, "a\r\n\r\n"},
        {"an empty text is a value", "", std::string(), false, "\r\n"},
        {"no value leaves an empty file", "old", std::monostate{}, false, ""},
        {"no value with append keeps the file", "old", std::monostate{}, true, "old"},
        {"replace", "old", std::string("new"), false, "new\r\n"},
        {"append a list", "old", std::vector<std::string>{"a", "b"}, true, "olda\r\nb\r\n"},
        {"an empty list prints nothing", "old", std::vector<std::string>{}, false, ""},
        {"bytes pass unchanged", "", platform::FromSystemText(std::string("\0\xe4\r", 3)), false,
         std::string("\0\xe4\r\r\n", 5)},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        if (!c.before.empty())
            WriteBytes(temp / "f", c.before);
        WriteFile(temp / "f", c.body, c.append);
        EXPECT_EQ(ReadBytes(temp / "f"), c.after) << c.name;
    }
    TempFolder temp;
    WriteFile(temp / "new", std::monostate{}, true);
    EXPECT_TRUE(fs::exists(temp / "new")); // append creates a missing file
}

TEST(WriteFile, AListIsCountedWithASixteenBitIndex) {
    TempFolder temp;
    ScriptedBox box({Ignore});
    // The last index 32767 cannot be counted past: the failure comes after the last element.
    WriteFile(temp / "full", std::vector<std::string>(32768, "x"), false);
    EXPECT_EQ(ReadBytes(temp / "full").size(), 32768u * 3);
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_NE(box.Shown()[0].text.find("'Overflow' (6)"), std::string::npos);

    // A longer list does not fit at all: nothing is printed before the failure.
    box.Answer({Abort});
    WriteFile(temp / "over", std::vector<std::string>(32769, "x"), false);
    EXPECT_EQ(ReadBytes(temp / "over"), "");
    EXPECT_EQ(box.Shown().size(), 2u);
}

TEST(WriteFile, AMissingFolderIsReportedWithTheLineOfTheOpen) {
    TempFolder temp;
    const std::string name = temp / "missing/f.txt";
    {
        // Retry, then Ignore: the print fails in turn and is reported too; nothing is written.
        ScriptedBox box({Retry, Ignore, Ignore});
        WriteFile(name, std::string("x"), false);
        ASSERT_EQ(box.Shown().size(), 3u);
        EXPECT_EQ(box.Shown()[0].text, box.Shown()[1].text);
        EXPECT_EQ(
            box.Shown()[0].text.rfind("Kestrova caused error 'Path not found: " + name +
                                          "' (76)\r\nin module MainForm procedure WriteFile, line ",
                                      0),
            0u);
        EXPECT_NE(box.Shown()[2].text, box.Shown()[0].text); // the print has its own line
        EXPECT_NE(box.Shown()[2].text.find("'Bad file name or number: " + name + "' (52)"),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(name));
    }
    {
        // Retry after the cause has been mended writes the file.
        bool mended = false;
        AutoErrorHandler::ScopedMessageBox mender([&](const AutoErrorHandler::BoxRequest&) {
            fs::create_directory(temp.Path() / "missing");
            mended = true;
            return static_cast<int32_t>(Retry);
        });
        WriteFile(name, std::string("x"), false);
        EXPECT_TRUE(mended);
        EXPECT_EQ(ReadBytes(name), "x\r\n");
    }
    {
        ScriptedBox box({Abort});
        WriteFile("", std::string("x"), false); // an empty name fails at the open
        EXPECT_EQ(box.Shown().size(), 1u);
        EXPECT_NE(box.Shown()[0].text.find("'Bad file name or number' (52)"), std::string::npos);
    }
}

// A file never gets a look-alike for a character that the system's code page lacks: the
// line is reported and left out.
TEST(WriteFile, ATextThatTheCodePageCannotCarryIsReportedAndNotWritten) {
    const std::string title = "Film \xEF\xBC\x82Noir\xEF\xBC\x82"; // fullwidth quotes
    if (platform::ToSystemText(title))
        GTEST_SKIP() << "this system's text carries every character";
    TempFolder temp;
    const std::string name = temp / "CommandLines.txt";
    ScriptedBox box({Ignore});
    WriteFile(name, std::vector<std::string>{"first", title, "third"}, false);
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_NE(box.Shown()[0].text.find("'A character has no exact counterpart in the system's "
                                       "code page: " +
                                       name + "' (5)"),
              std::string::npos)
        << box.Shown()[0].text;
    EXPECT_EQ(ReadBytes(name), "first\r\nthird\r\n");
}

TEST(WriteFile, AFolderCannotBeWrittenOver) {
    TempFolder temp;
    fs::create_directory(temp.Path() / "folder");
    ScriptedBox box({Retry, Abort});
    WriteFile(temp / "folder", std::string("x"), false);
    ASSERT_EQ(box.Shown().size(), 2u);
    EXPECT_NE(box.Shown()[0].text.find(temp / "folder" + "' ("), std::string::npos);
    EXPECT_TRUE(fs::is_directory(temp.Path() / "folder"));
}

// A pipe, a socket or a device in place of the file is refused at the open, which never
// waits for a reader: the write fails as one that cannot be made.
TEST(WriteFile, SomethingInPlaceOfTheFileIsRefusedAtOnce) {
    TempFolder temp;
    const testing::WaitLimit limit(20);
    for (const std::string& name : testing::NoRegularFiles(temp.Path()))
        for (const bool append : {false, true}) {
            ScriptedBox box({Abort});
            WriteFile(name, std::string("x"), append);
            ASSERT_EQ(box.Shown().size(), 1u) << name;
            EXPECT_NE(box.Shown()[0].text.find("'Path/File access error: " + name + "' (75)"),
                      std::string::npos)
                << box.Shown()[0].text;
        }
}

TEST(WriteFile, AReadOnlyFileIsLeftAsItWas) {
    TempFolder temp;
    testing::WherePermissionsBind(temp, [](const fs::path& folder) {
        const std::string readOnly = (folder / "ro").string();
        WriteBytes(readOnly, "old");
        fs::permissions(readOnly, fs::perms::owner_read);
        ScriptedBox box({Ignore, Abort});
        WriteFile(readOnly, std::string("new"), false);
        ASSERT_EQ(box.Shown().size(), 2u); // the open, then the print
        EXPECT_NE(box.Shown()[0].text.find("'Permission denied: " + readOnly + "' (70)"),
                  std::string::npos);
        EXPECT_EQ(ReadBytes(readOnly), "old");
    });
}

} // namespace
} // namespace kestrova
