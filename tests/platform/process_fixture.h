// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/process.h"

#include "common/temp_folder.h"
#include "tools/child_processes.h"
#include "tools/standins.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// What the process tests of every platform share.
namespace kestrova::platform {

inline std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

// A command line that runs the process probe with the given steps.
inline std::string Probe(const std::string& steps) {
    return Quoted(testing::standins::kProbe) + ' ' + steps;
}

// Polls until the process has ended; false when it still runs after the limit.
inline bool EndsWithin(Process& process, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (process.Poll() == kWaitRunning) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Pause(5);
    }
    return true;
}

// Points one of this process's standard handles at a file for the life of the scope.
class Redirect {
public:
    Redirect(int fd, const std::string& file, int flags) : fd_(fd), saved_(::dup(fd)) {
        std::fflush(stdout);
        const int opened = ::open(file.c_str(), flags, 0600);
        ::dup2(opened, fd);
        ::close(opened);
    }
    ~Redirect() {
        std::fflush(stdout);
        ::dup2(saved_, fd_);
        ::close(saved_);
    }
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

private:
    int fd_;
    int saved_;
};

class ProcessTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(testing::NoChildProcessesWithin(std::chrono::seconds(5)));
    }
    testing::TempFolder temp;
};

} // namespace kestrova::platform
