// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/job_list_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

// A job list as the compressor leaves it, with its state and error lines given.
std::string JobList(const std::string& stateLines) {
    // The given lines land inside the job, between its output and its start time. Another "$state
    // 7" follows after "$endjob", so a reader that does not stop at the end of the job would
    // report 7, most visibly in the case without a state line.
    return "// VirtualDub job list (Sylia script format)\r\n"
           "// This is a program generated file -- edit at your own risk.\r\n//\r\n"
           "// $numjobs 1\r\n//\r\n\r\n// $job \"Job 1\"\r\n"
           "// $input \"C:\\OUT\\MOVIE\\virtualdub.avs\"\r\n"
           "// $output \"C:\\OUT\\MOVIE\\Movie.avi\"\r\n" +
           stateLines +
           "// $start_time 01db5b1d 2a8f1c00\r\n// $end_time 01db5b1d 3b1a2e00\r\n"
           "// $script\r\n\r\nVirtualDub.Open(\"C:\\\\OUT\\\\MOVIE\\\\virtualdub.avs\",\"\",0);\r\n"
           "VirtualDub.Close();\r\n\r\n// $endjob\r\n//\r\n// $state 7\r\n// $done\r\n";
}

// The error is the text after unescaping, and empty where the job has none. A missing state is
// std::nullopt, which differs from state 0.
struct StateCase {
    const char* what;
    std::string stateLines;
    std::optional<int> state;
    std::string error;
};

class JobListStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(JobListStateTest, ReadsTheJobsStateAndError) {
    const StateCase& c = GetParam();
    const JobListState job = ReadJobListState(JobList(c.stateLines));
    EXPECT_EQ(job.state, c.state) << c.what;
    EXPECT_EQ(job.error, c.error) << c.what;
}

// Escapes are resolved from left to right. In the escapes case the file holds two backslashes, an
// x and then \x21: the pair becomes one backslash, the x after it stays a letter, and only \x21
// turns into "!".
INSTANTIATE_TEST_SUITE_P(
    States, JobListStateTest,
    ::testing::Values(
        StateCase{"as written", "// $state 0\r\n", 0, ""},
        StateCase{"running", "// $state 1\r\n", 1, ""}, StateCase{"done", "// $state 2\r\n", 2, ""},
        StateCase{"aborted", "// $state 4\r\n", 4, ""},
        StateCase{"failed, with its error",
                  "// $state 5\r\n// $error \"Avisynth open failure:\\nScript error: there is no "
                  "function named \\\"MPEG2Source\\\"\"\r\n",
                  5,
                  "Avisynth open failure:\nScript error: there is no function named "
                  "\"MPEG2Source\""},
        StateCase{"failed, escapes", "// $state 5\r\n// $error \"C:\\\\OUT\\\\x\\x21\\t\"\r\n", 5,
                  "C:\\OUT\\x!\t"},
        StateCase{"failed, without an error", "// $state 5\r\n", 5, ""},
        StateCase{"no state line", "", std::nullopt, ""}));

// A state that is not a number counts as no state and does not throw.
TEST(JobListState, NothingInAnEmptyOrForeignText) {
    EXPECT_EQ(ReadJobListState("").state, std::nullopt);
    EXPECT_EQ(ReadJobListState("// $state x\n").state, std::nullopt);
}

} // namespace
} // namespace kestrova
