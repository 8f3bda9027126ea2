// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "tools/call_record.h"
#include "tools/utf8_path.h"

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
//     standins::Control(java, "video=mpv\naudio=ac3 ac3\n");
//     ... run ...
//     EXPECT_EQ(standins::Calls(java).size(), 1u);
//
// The control keys and what each stand-in checks and writes: standin_core.h and the
// stand-ins' sources. The probe takes its steps from its arguments: process_probe.cpp.
namespace kestrova::testing::standins {

// What the platform's program files end in: ".exe" on Windows, nothing on POSIX.
inline constexpr const char* kProgramSuffix = KESTROVA_PROGRAM_SUFFIX;

// Absolute in the platform's own form, taken before any test changes the current folder (a
// cross build under Wine names the built files by their POSIX paths, which Windows reads as
// paths on the current drive).
inline const std::string kJava =
    std::filesystem::absolute(Utf8Path(KESTROVA_JAVA_STANDIN)).string();
inline const std::string kDGIndex =
    std::filesystem::absolute(Utf8Path(KESTROVA_DGINDEX_STANDIN)).string();
// Its file is named VirtualDub.exe, which is how its copy must be named too.
inline const std::string kVirtualDub =
    std::filesystem::absolute(Utf8Path(KESTROVA_VIRTUALDUB_STANDIN)).string();
inline const std::string kProbe =
    std::filesystem::absolute(Utf8Path(KESTROVA_PROCESS_PROBE)).string();
// Kestrova's process layer in a program of its own (tool_host.cpp).
inline const std::string kToolHost =
    std::filesystem::absolute(Utf8Path(KESTROVA_TOOL_HOST)).string();
#ifdef KESTROVA_MESSAGE_BOX_TOOL
// A Windows program that shows a message box (message_box_tool.cpp).
inline const std::string kMessageBoxTool =
    std::filesystem::absolute(Utf8Path(KESTROVA_MESSAGE_BOX_TOOL)).string();
#endif

// Copies the stand-in into folder under name, replacing an earlier copy; returns the
// copy's path. On Windows a name without an extension gets ".exe", the only file that a
// command line naming it starts there. The copy keeps its calls and reads its control file
// beside itself.
inline std::string Install(const std::string& standin, const std::filesystem::path& folder,
                           const std::string& name) {
    std::filesystem::path copy = folder / Utf8Path(name);
    if (!copy.has_extension())
        copy += kProgramSuffix;
    std::filesystem::copy_file(Utf8Path(standin), copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy.string();
}

// Replaces the control file of an installed copy: lines "key=value".
inline void Control(const std::string& installed, const std::string& lines) {
    std::ofstream(Utf8Path(installed + ".control"), std::ios::binary | std::ios::trunc) << lines;
}

// The arguments (the program's own name left out) of every call the installed copy has
// received so far, oldest first.
inline std::vector<std::vector<std::string>> Calls(const std::string& installed) {
    std::ifstream in(Utf8Path(installed + ".calls"), std::ios::binary);
    return callrecord::DecodeCalls(
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// The raw command line of every call the installed copy has received so far, oldest first;
// only a Windows stand-in records them.
inline std::vector<std::string> CommandLines(const std::string& installed) {
    std::ifstream in(Utf8Path(installed + ".commandlines"), std::ios::binary);
    std::vector<std::string> lines;
    for (const std::vector<std::string>& call : callrecord::DecodeCalls(
             {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}))
        lines.push_back(call.empty() ? std::string() : call[0]);
    return lines;
}

} // namespace kestrova::testing::standins
