// SPDX-License-Identifier: GPL-2.0-or-later
// A stand-in for Kestrova's own process in the tests of what happens to its tools when it
// ends:
//   tool_host PIDFILE CMDLINE
// starts CMDLINE through Kestrova's process layer, then writes its own process id to PIDFILE
// (whole, under a temporary name first) and waits until it is killed.

#include "platform/process.h"
#include "tools/tool_platform.h"
#include "tools/utf8_path.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = kestrova::tools::Arguments(argc, argv);
    if (arguments.size() != 2) {
        std::fprintf(stderr, "tool host: expected a file and a command line\n");
        return 2;
    }
    kestrova::platform::Process tool;
    if (!tool.Start(arguments[1])) {
        std::fprintf(stderr, "tool host: cannot start %s\n", arguments[1].c_str());
        return 2;
    }
    using kestrova::testing::Utf8Path;
    const std::string& file = arguments[0];
    std::ofstream(Utf8Path(file + ".partial"), std::ios::binary) << kestrova::tools::OwnProcessId();
    std::filesystem::rename(Utf8Path(file + ".partial"), Utf8Path(file));
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
