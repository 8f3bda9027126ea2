#include "platform/whole_file.h"

#include "common/native_path.h"
#include "common/temp_folder.h"
#include "platform/process.h"
#include "platform/temporary_names.h"
#include "process_fixture.h"
#include "tools/child_processes.h"

#include <gtest/gtest.h>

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

TEST(WholeFile, RemoveLeftoversTakesOnlyFilesOfProcessesThatAreGone) {
    TempFolder temp;
    const std::string folder = (temp.Path() / "settings").string();
    fs::create_directory(folder);

    // A process that has ended may have its id given to another at once (Wine hands out
    // small ids again and again, and other tests run beside this one), so the id of a gone
    // process is one far above any that either system hands out.
    const testing::ProcessId gone = 2'000'000'000;
    ASSERT_TRUE(testing::ProcessGone(gone));
    platform::Process running;
    ASSERT_TRUE(running.Start(Probe("pid " + Quoted(temp / "running") + " hang")));
    const testing::ProcessId there = testing::ProcessIdIn(temp / "running");
    ASSERT_NE(there, 0);

    const std::string target = In(folder, "Kestrova.ini");
    const auto name = [](testing::ProcessId pid, int attempt) {
        return TemporaryName("Kestrova.ini", static_cast<uint64_t>(pid), attempt);
    };
    const std::vector<std::string> stale = {name(gone, 0), name(gone, 12)};
    std::vector<std::string> kept = {
        "Kestrova.ini",
        name(there, 0),
        TemporaryName("Other.ini", static_cast<uint64_t>(gone), 0),
        name(gone, 0) + ".old",
        "Kestrova.ini.tmp",
    };
    for (const std::string& file : stale)
        WriteBytes(In(folder, file), "[S]\r\nk=1\r\n");
    for (const std::string& file : kept)
        WriteBytes(In(folder, file), "x");
    fs::create_directory(In(folder, name(gone, 1))); // a folder is no file of ours
    kept.push_back(name(gone, 1));
    std::sort(kept.begin(), kept.end());

    RemoveLeftovers(target);
    EXPECT_EQ(Listing(folder), kept);

    running.Terminate();
    EXPECT_TRUE(platform::EndsWithin(running, std::chrono::seconds(5)));
    running.Release();
}

} // namespace
} // namespace kestrova::WholeFile
