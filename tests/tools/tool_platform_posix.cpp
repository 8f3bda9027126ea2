// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tool_platform.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace kestrova::tools {

std::filesystem::path OwnFile() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

std::optional<std::string> OwnCommandLine() {
    return std::nullopt;
}

std::string FromFileText(const std::string& text) {
    return text;
}

void Crash() {
    // No core file: it would land in whatever folder the test runs in.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

std::int64_t OwnProcessId() {
    return ::getpid();
}

std::int64_t StartHangingChild() {
    const pid_t child = ::fork();
    if (child == 0)
        for (;;)
            ::pause();
    return child;
}

// POSIX streams never translate line ends.
void UseBinaryStandardStreams() {}

} // namespace kestrova::tools
