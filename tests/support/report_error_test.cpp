// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/report_error.h"

#include "common/scripted_box.h"

#include <gtest/gtest.h>

namespace kestrova::AutoErrorHandler {
namespace {

// Checks the text, the box and the answer of a reported error. The message is first tested alone
// through ComposeMessage; ReportError must then show exactly that text and hand back the answer,
// and without a box it must write the message to stderr and answer Abort.
TEST(ReportError, ComposesTheTwoLineMessage) {
    struct Case {
        const char* name;
        ErrorInfo error;
        int32_t line;
        const char* expected;
    };
    // The third field of ErrorInfo opens the message and the line number closes it, written
    // without digit grouping: 10432 stays "10432".
    const Case cases[] = {
        {"ordinary",
         {76, "Path not found", "Kestrova", "", 0},
         12,
         "Kestrova caused error 'Path not found' (76)\r\nin module MainForm procedure WriteFile, "
         "line 12."},
        {"empty description",
         {5, "", "Kestrova", "", 0},
         3,
         "Kestrova caused error '' (5)\r\nin module MainForm procedure WriteFile, line 3."},
        {"negative number",
         {-2147221504, "Automation", "Other", "", 0},
         7,
         "Other caused error 'Automation' (-2147221504)\r\nin module MainForm procedure "
         "WriteFile, line 7."},
        {"multi-digit line",
         {6, "Overflow", "Kestrova", "", 0},
         10432,
         "Kestrova caused error 'Overflow' (6)\r\nin module MainForm procedure WriteFile, line "
         "10432."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposeMessage("MainForm", "WriteFile", c.error, c.line), c.expected) << c.name;
}

TEST(ReportError, ShowsTheBoxWithTitleAndHelpAndReturnsTheAnswer) {
    testing::ScriptedBox box({Retry});
    // Help file and context are filled here, unlike in the cases above, so that a lost value would
    // show in the box.
    const ErrorInfo error{53, "File not found", "Kestrova", "/usr/share/help.html", 42};
    EXPECT_EQ(ReportError("Utilities", "GetFileName", error, 9), Retry);
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_EQ(box.Shown()[0].title, "What do you want to do?");
    EXPECT_EQ(box.Shown()[0].helpFile, "/usr/share/help.html");
    EXPECT_EQ(box.Shown()[0].helpContext, 42);
    EXPECT_EQ(box.Shown()[0].text, ComposeMessage("Utilities", "GetFileName", error, 9));
}

TEST(ReportError, WithoutABoxAnswersAbort) {
    ScopedMessageBox none(nullptr);
    ::testing::internal::CaptureStderr();
    // The capture has to be running before this call; reading it back ends it.
    EXPECT_EQ(ReportError("MainForm", "ReadFile", Failure(6, "Overflow").Info(), 1), Abort);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("'Overflow' (6)"), std::string::npos);
}

} // namespace
} // namespace kestrova::AutoErrorHandler
