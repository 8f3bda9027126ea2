// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/file_system.h"

#include "common/special_files.h"
#include "common/temp_folder.h"
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kestrova::platform {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// What the open found, in words, for the failure messages.
std::string Described(const OpenedFile& opened) {
    return opened.file != nullptr ? "a file"
           : opened.noRegularFile ? "no regular file"
                                  : "error " + std::to_string(opened.error);
}

// Whatever stands in place of a file is found out by the open itself, for every mode, and the
// open never waits for the other end of a pipe.
TEST(OpenFile, SomethingInPlaceOfAFileIsRefusedAtOnceInEveryMode) {
    TempFolder temp;
    const testing::WaitLimit limit(20);
    for (const std::string& name : testing::NoRegularFiles(temp.Path()))
        for (const char* mode : {"rb", "wb", "ab"}) {
            const OpenedFile opened = OpenFile(name, mode);
            EXPECT_TRUE(opened.file == nullptr && opened.noRegularFile)
                << name << " " << mode << ": " << Described(opened);
            if (opened.file != nullptr)
                std::fclose(opened.file);
        }
}

#ifndef _WIN32
// The tests' things in place of a file stand where they are said to, also in a folder whose
// name is longer than a socket's address holds, as a temporary folder may be.
TEST(OpenFile, TheThingsInPlaceOfAFileStandInTheFolderGiven) {
    TempFolder temp;
    const std::filesystem::path deep =
        temp.Path() / std::string(60, 'a') / std::string(60, 'b') / std::string(60, 'c');
    std::filesystem::create_directories(deep);
    for (const std::string& name : testing::NoRegularFiles(deep)) {
        struct stat info {};
        EXPECT_EQ(::lstat(name.c_str(), &info), 0) << name;
        EXPECT_FALSE(S_ISREG(info.st_mode)) << name;
        if (!name.starts_with("/dev/")) {
            EXPECT_EQ(std::filesystem::path(name).parent_path(), deep) << name;
        }
    }
}

// A terminal in place of a file never becomes the controlling terminal of a Kestrova started
// without one, as from a desktop, which would then get the terminal's signals and hang-up.
TEST(OpenFile, ATerminalInPlaceOfAFileIsNotTakenAsTheProgramsOwn) {
    const struct {
        const char* open;
        void (*call)(const std::string& path);
    } opens[] = {
        {"OpenFile rb", [](const std::string& path) { (void)OpenFile(path, "rb"); }},
        {"OpenFile wb", [](const std::string& path) { (void)OpenFile(path, "wb"); }},
        {"OpenFile ab", [](const std::string& path) { (void)OpenFile(path, "ab"); }},
        {"WholeFile::Read", [](const std::string& path) { (void)WholeFile::Read(path); }},
    };
    for (const auto& open : opens) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // A session of its own has no controlling terminal, as a program from a desktop.
            const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (::setsid() < 0 || terminal < 0 || ::grantpt(terminal) != 0 ||
                ::unlockpt(terminal) != 0 || ::ptsname(terminal) == nullptr)
                ::_exit(2);
            open.call(::ptsname(terminal));
            ::_exit(::open("/dev/tty", O_RDWR | O_NOCTTY) >= 0 ? 1 : 0);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << open.open;
        ASSERT_NE(WEXITSTATUS(status), 2) << open.open << ": no terminal could be made";
        EXPECT_EQ(WEXITSTATUS(status), 0) << open.open << " took the terminal";
    }
}

// A pipe whose other end is open would not make the open wait, but it is still no file.
TEST(OpenFile, APipeWithItsOtherEndOpenIsNoFileEither) {
    TempFolder temp;
    const std::string pipe = temp / "CommandLines.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const testing::WaitLimit limit(20);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    for (const char* mode : {"rb", "wb", "ab"}) {
        const OpenedFile opened = OpenFile(pipe, mode);
        EXPECT_TRUE(opened.file == nullptr && opened.noRegularFile)
            << mode << ": " << Described(opened);
    }
    ::close(writer);
    ::close(reader);
}
#endif

TEST(OpenFile, ARegularFileOpensInEachMode) {
    TempFolder temp;
    const std::string name = temp / "f.txt";
    WriteBytes(name, "old");
    const struct {
        const char* mode;
        const char* written;
        const char* after;
    } cases[] = {
        {"rb", "", "old"},
        {"ab", "+", "old+"},
        {"wb", "new", "new"},
    };
    for (const auto& c : cases) {
        const OpenedFile opened = OpenFile(name, c.mode);
        ASSERT_NE(opened.file, nullptr) << c.mode << ": " << Described(opened);
        const std::string text = c.written;
        EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), opened.file), text.size()) << c.mode;
        EXPECT_EQ(std::fclose(opened.file), 0) << c.mode;
        EXPECT_EQ(ReadBytes(name), c.after) << c.mode;
    }
    const OpenedFile missing = OpenFile(temp / "missing/f.txt", "wb");
    EXPECT_EQ(missing.file, nullptr);
    EXPECT_FALSE(missing.noRegularFile);
    EXPECT_NE(missing.error, 0);
    const OpenedFile made = OpenFile(temp / "new.txt", "wb");
    ASSERT_NE(made.file, nullptr) << Described(made);
    std::fclose(made.file);
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.Path() / "new.txt"));
}

} // namespace
} // namespace kestrova::platform
