#pragma once

#include "tools/call_record.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The built stand-ins for the outside tools and the process probe, for tests that link
// kestrova_standins. A test installs a copy into its own temporary folder, steers it through
// the copy's control file and reads back what the copy was called with:
//
//     TempFolder temp;
//     const std::string java = standins::Install(standins::kJava, temp.Path(), "java");
//     standins::Control(java, "video=mpv\naudio=ProjectXOut.ac3\n");
//     ... run ...
//     EXPECT_EQ(standins::Calls(java).size(), 1u);
//
// The control keys and what each stand-in checks and writes: standin_core.h and the
// stand-ins' sources. The probe takes its steps from its arguments: process_probe.cpp.
namespace kestrova::testing::standins {

inline constexpr const char* kJava = KESTROVA_JAVA_STANDIN;
inline constexpr const char* kDGIndex = KESTROVA_DGINDEX_STANDIN;
// Its file is named VirtualDub.exe, which is how its copy must be named too.
inline constexpr const char* kVirtualDub = KESTROVA_VIRTUALDUB_STANDIN;
inline constexpr const char* kProbe = KESTROVA_PROCESS_PROBE;

// Copies the stand-in into folder under name, replacing an earlier copy; returns the
// copy's path. The copy keeps its calls and reads its control file beside itself.
inline std::string Install(const char* standin, const std::filesystem::path& folder,
                           const std::string& name) {
    const std::filesystem::path copy = folder / name;
    std::filesystem::copy_file(standin, copy, std::filesystem::copy_options::overwrite_existing);
    return copy.string();
}

// Replaces the control file of an installed copy: lines "key=value".
inline void Control(const std::string& installed, const std::string& lines) {
    std::ofstream(installed + ".control", std::ios::binary | std::ios::trunc) << lines;
}

// The arguments (the program's own name left out) of every call the installed copy has
// received so far, oldest first.
inline std::vector<std::vector<std::string>> Calls(const std::string& installed) {
    std::ifstream in(installed + ".calls", std::ios::binary);
    return callrecord::DecodeCalls(
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

} // namespace kestrova::testing::standins
