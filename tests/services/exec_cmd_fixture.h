#pragma once

#include "services/exec_cmd.h"

#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "tools/child_processes.h"
#include "tools/standins.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// What the ExecCmd tests of every platform share.
namespace kestrova {

inline std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

// A command line that runs the process probe with the given steps.
inline std::string Probe(const std::string& steps) {
    return Quoted(testing::standins::kProbe) + ' ' + steps;
}

struct Outcome {
    bool result = false;
    int dispatches = 0;
    std::chrono::milliseconds elapsed{};
};

// Runs cmdline through ExecCmd, counting the event dispatches; onDispatch gets the number of
// the dispatch (1 first).
inline Outcome Exec(const std::string& cmdline, int32_t Timeout,
                    const std::function<void(int)>& onDispatch = nullptr) {
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    outcome.result = ExecCmd(cmdline, Timeout, [&] {
        ++outcome.dispatches;
        if (onDispatch)
            onDispatch(outcome.dispatches);
    });
    outcome.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return outcome;
}

class ExecCmdTest : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(testing::NoChildProcessesWithin(std::chrono::seconds(5)));
    }
    testing::TempFolder temp;
    testing::ScriptedBox box;
};

} // namespace kestrova
