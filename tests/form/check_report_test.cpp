// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/check_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kestrova::form {
namespace {

using Icon = CheckReport::Icon;

// Checks how the findings made before a run become a message box, and whether the answer to it
// starts the run. Each row of the table passes findings to ReportOf and compares the whole report,
// text and icon included. Where there is a report, StartsAfter is then asked about both answers.
const Finding kTitle{Severity::Problem, "Title is empty"};
const Finding kAspect{Severity::Problem, "Aspect Ratio Input is empty"};
const Finding kPlaceholder{Severity::Warning, "The configuration holds no crop placeholder"};
const Finding kSize{Severity::Warning, "The configuration holds no size placeholder"};

// What the box says and offers, for what the check found; and whether each answer starts the
// run.
TEST(CheckReport, TheBoxTellsProblemsAndAsksOnlyAboutWarnings) {
    const struct {
        const char* name;
        std::vector<Finding> findings;
        // The last value of a report is true only for warnings alone, which is also the one report
        // after which a yes starts the run.
        std::optional<CheckReport> report;
        bool startsAfterYes;
    } cases[] = {
        {"nothing found", {}, std::nullopt, true},
        {"problems",
         {kTitle, kAspect},
         CheckReport{"Kestrova",
                     "The run cannot start:\n\n\u2022 Title is empty\n\u2022 Aspect Ratio Input "
                     "is empty\n",
                     Icon::Warning, false},
         false},
        {"warnings alone",
         {kPlaceholder, kSize},
         CheckReport{"Kestrova",
                     "Before the run starts, note:\n\n\u2022 The configuration holds no crop "
                     "placeholder\n\u2022 The configuration holds no size placeholder\n\nStart "
                     "the run all the same?",
                     Icon::Warning, true},
         true},
        {"problems and warnings",
         {kPlaceholder, kTitle},
         CheckReport{"Kestrova",
                     "The run cannot start:\n\n\u2022 Title is empty\n\nAlso note:\n\n\u2022 The "
                     "configuration holds no crop placeholder\n",
                     Icon::Warning, false},
         false},
        {"nothing to do",
         {{Severity::NothingToDo, "There is nothing to do: tick a stage"}},
         CheckReport{"Kestrova", "There is nothing to do: tick a stage.", Icon::Information, false},
         false},
    };
    for (const auto& c : cases) {
        // In the mixed row the warning comes first among the findings, yet the expected text names
        // the problem first: the report groups by severity and not by order of arrival. Within one
        // severity the order is kept, as the two problems show.
        const std::optional<CheckReport> report = ReportOf(c.findings);
        EXPECT_EQ(report, c.report) << c.name;
        if (report) {
            EXPECT_EQ(StartsAfter(*report, true), c.startsAfterYes) << c.name;
            // A no must hold the run back whatever was found, even for warnings alone.
            EXPECT_FALSE(StartsAfter(*report, false)) << c.name;
        }
    }
}

} // namespace
} // namespace kestrova::form
