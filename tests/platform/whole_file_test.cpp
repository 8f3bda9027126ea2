// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/whole_file.h"

#include "common/native_path.h"
#include "common/temp_folder.h"
#include "platform/process.h"
#include "platform/temporary_names.h"
#include "process_fixture.h"
#include "tools/child_processes.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::WholeFile {
namespace {

using platform::Probe;
using platform::Quoted;
using testing::In;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes the file at path look untouched for longer than any write lasts.
void Backdate(const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - 2 * kLeftoverAge);
}

// Holds what stands at path open for the life of the object as a write in progress holds its
// new file: locked on POSIX, without sharing on Windows.
class HeldAsBeingWritten {
public:
    explicit HeldAsBeingWritten(const std::string& path) {
#ifdef _WIN32
        file_ = ::CreateFileW(fs::path(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file_, INVALID_HANDLE_VALUE);
#else
        file_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        EXPECT_EQ(::flock(file_, LOCK_EX | LOCK_NB), 0);
#endif
    }
    ~HeldAsBeingWritten() {
#ifdef _WIN32
        ::CloseHandle(file_);
#else
        ::close(file_);
#endif
    }
    HeldAsBeingWritten(const HeldAsBeingWritten&) = delete;
    HeldAsBeingWritten& operator=(const HeldAsBeingWritten&) = delete;

private:
#ifdef _WIN32
    HANDLE file_;
#else
    int file_;
#endif
};

// The sweep takes what a killed write left, and only what is provably that: the name as a
// write makes it, a process id of this system's that no process has, a regular file of the
// user's own, untouched for long, and not being written by a copy that this process cannot
// see (another PID namespace, another machine on a network home).
TEST(WholeFile, RemoveLeftoversTakesOnlyWhatIsProvablyAKilledWritesFile) {
    TempFolder temp;
    const std::string folder = (temp.Path() / "settings").string();
    fs::create_directory(folder);
    const testing::ProcessId gone = testing::GoneProcessId();
    // A process that runs for the whole test, ended also when the test fails half-way.
    struct Running : platform::Process {
        ~Running() {
            Terminate();
            EXPECT_TRUE(platform::EndsWithin(*this, std::chrono::seconds(5)));
            Release();
        }
    } running;
    ASSERT_TRUE(running.Start(Probe("pid " + Quoted(temp / "running") + " hang")));
    const testing::ProcessId there = testing::ProcessIdIn(temp / "running");
    ASSERT_NE(there, 0);

    const auto name = [](testing::ProcessId pid, int attempt) {
        return TemporaryName("Kestrova.ini", static_cast<uint64_t>(pid), attempt);
    };
    const std::string id = std::to_string(gone);
    const std::vector<std::string> stale = {name(gone, 0), name(gone, 12)};
    std::vector<std::string> kept = {
        "Kestrova.ini",
        name(there, 0),
        TemporaryName("Other.ini", static_cast<uint64_t>(gone), 0),
        name(gone, 0) + ".old",
        "Kestrova.ini.tmp",
        "Kestrova.ini.0" + id + ".0.tmp",
        "Kestrova.ini." + id + ".012.tmp",
        "Kestrova.ini." + id + ".100.tmp",
        "Kestrova.ini.0.0.tmp",
        name(testing::LastProcessId() + 1, 0),
        name(gone, 2), // being written
    };
    for (const std::string& file : stale)
        WriteBytes(In(folder, file), "[S]\r\nk=1\r\n");
    for (const std::string& file : kept)
        WriteBytes(In(folder, file), "x");
    fs::create_directory(In(folder, name(gone, 1))); // a folder is no file of ours
    kept.push_back(name(gone, 1));
#ifndef _WIN32
    fs::create_symlink(In(folder, "Kestrova.ini"), In(folder, name(gone, 3)));
    kept.push_back(name(gone, 3));
    if (::geteuid() == 0) { // only root can give a file to another user
        constexpr uid_t kNobody = 65534;
        WriteBytes(In(folder, name(gone, 4)), "x");
        ASSERT_EQ(::chown(In(folder, name(gone, 4)).c_str(), kNobody, kNobody), 0);
        kept.push_back(name(gone, 4));
    }
#endif
    for (const std::string& file : kept)
        if (fs::is_regular_file(fs::symlink_status(In(folder, file))))
            Backdate(In(folder, file));
    for (const std::string& file : stale)
        Backdate(In(folder, file));
    // Written just now: a write that is under way whose maker this process cannot see.
    WriteBytes(In(folder, name(gone, 5)), "x");
    kept.push_back(name(gone, 5));
    std::sort(kept.begin(), kept.end());

    {
        const HeldAsBeingWritten writing(In(folder, name(gone, 2)));
        RemoveLeftovers(In(folder, "Kestrova.ini"));
        EXPECT_EQ(Listing(folder), kept);
    }
    // Once its write has let it go, the file is a leftover like any other.
    RemoveLeftovers(In(folder, "Kestrova.ini"));
    std::erase(kept, name(gone, 2));
    EXPECT_EQ(Listing(folder), kept);
}

#ifndef _WIN32
// A write holds its new file locked from its making until it has the name, so that a sweep
// in a copy of Kestrova that cannot see the writing process leaves it alone; a killed write's
// lock goes with it.
TEST(WholeFile, ReplaceLocksItsNewFileWhileItWrites) {
    TempFolder temp;
    const std::string target = temp / "Kestrova.ini";
    const pid_t writer = ::fork();
    ASSERT_NE(writer, -1);
    if (writer == 0) {
        const std::string values[] = {std::string(1 << 20, 'a'), std::string(1 << 20, 'b')};
        for (int i = 0;; i = 1 - i)
            Replace(target, values[i]);
    }
    // However the test ends, the writer ends with it, once.
    struct Running {
        pid_t pid;
        pid_t End() {
            if (pid <= 0)
                return -1;
            ::kill(pid, SIGKILL);
            const pid_t ended = ::waitpid(pid, nullptr, 0);
            pid = -1;
            return ended;
        }
        ~Running() { End(); }
    } running{writer};
    const std::string written = TemporaryName(target, static_cast<uint64_t>(writer), 0);
    int lock = -1;
    // A few milliseconds here; a writer that never gets as far as its data fails the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        ASSERT_TRUE(std::chrono::steady_clock::now() < deadline) << "the new file never held data";
        // Stopped at some moment: once its new file holds data, the lock must be held (before
        // that, the writer may stand between making the file and locking it).
        ::kill(writer, SIGSTOP);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, WUNTRACED), writer);
        lock = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (lock >= 0 && ::fstat(lock, &info) == 0 && info.st_size > 0)
            break;
        if (lock >= 0)
            ::close(lock);
        ::kill(writer, SIGCONT);
    }
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ASSERT_EQ(running.End(), writer);
    EXPECT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    ::close(lock);
}
#endif

} // namespace
} // namespace kestrova::WholeFile
