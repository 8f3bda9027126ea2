// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// What one thread has cost so far, as Linux counts it in /proc: read directly by a Linux
// program, and by a Windows program under Wine through Wine's drive for the root folder, since
// each Windows thread is a Linux thread. Under Wine "/proc/self" is Wine's server, which opens
// the files, so threads are named by their process and their own id.
namespace kestrova::bench {

#ifdef _WIN32
inline const std::string kProc = "Z:/proc/";
#else
inline const std::string kProc = "/proc/";
#endif

struct ThreadCost {
    double cpuSeconds = 0; // on a processor, to the nanosecond (schedstat)
    long wakeUps = 0;      // voluntary context switches: each time the thread slept and woke
    long preempted = 0;    // involuntary ones
};

inline std::string WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A Linux thread: its process and its own id.
struct LinuxThread {
    long process = 0;
    long thread = 0;
};

#ifdef _WIN32
// The main thread of this program under Wine: the first thread of the Linux process whose
// command line begins with the program's file (Wine's "start.exe /exec" and the shells that
// started it name it later), the thread that runs the Windows program's main.
inline LinuxThread MainThread(const std::string& programName) {
    for (const auto& entry : std::filesystem::directory_iterator(kProc)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string commandLine = WholeFile(kProc + name + "/cmdline");
        const std::string first = commandLine.substr(0, commandLine.find('\0'));
        if (first.size() >= programName.size() &&
            first.compare(first.size() - programName.size(), programName.size(), programName) == 0)
            return {std::stol(name), std::stol(name)};
    }
    return {};
}
#else
inline LinuxThread MainThread(const std::string&) {
    const long own = std::stol(WholeFile(kProc + "thread-self/stat"));
    return {std::stol(WholeFile(kProc + "self/stat")), own};
}
#endif

inline long StatusValue(const std::string& status, const char* key) {
    const size_t at = status.find(key);
    return at == std::string::npos ? -1 : std::stol(status.substr(at + std::string(key).size()));
}

// The cost of thread so far.
inline ThreadCost CostOf(const LinuxThread& thread) {
    const std::string task =
        kProc + std::to_string(thread.process) + "/task/" + std::to_string(thread.thread) + '/';
    ThreadCost cost;
    cost.cpuSeconds = std::stod(WholeFile(task + "schedstat")) / 1e9;
    const std::string status = WholeFile(task + "status");
    cost.wakeUps = StatusValue(status, "\nvoluntary_ctxt_switches:");
    cost.preempted = StatusValue(status, "\nnonvoluntary_ctxt_switches:");
    return cost;
}

// The machine's load average over the last minute.
inline double LoadAverage() {
    const std::string text = WholeFile(kProc + "loadavg");
    return text.empty() ? -1 : std::stod(text);
}

// Prints what a thread cost over seconds, between before and after.
inline void PrintWaitingCost(const char* what, const ThreadCost& before, const ThreadCost& after,
                             double seconds) {
    std::printf("%s, %.1f s: processor %.4f %% of a core, %.2f wake-ups a second (%.2f "
                "preemptions), load average %.2f\n",
                what, seconds, 100 * (after.cpuSeconds - before.cpuSeconds) / seconds,
                static_cast<double>(after.wakeUps - before.wakeUps) / seconds,
                static_cast<double>(after.preempted - before.preempted) / seconds, LoadAverage());
}

} // namespace kestrova::bench
