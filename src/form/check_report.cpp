// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/check_report.h"

#include "form/main_form_design.h"

namespace kestrova::form {
namespace {

// Turns the check's findings into the box shown before a run. ReportOf gathers problems and
// warnings through Bulleted, which keeps the order of the findings and gives an empty text when
// none has the severity asked for; that emptiness decides between a refusal and a question.
std::string Bulleted(const std::vector<Finding>& findings, Severity severity) {
    std::string lines;
    for (const Finding& finding : findings)
        if (finding.severity == severity)
            lines += "\u2022 " + finding.text + "\n";
    return lines;
}

} // namespace

std::optional<CheckReport> ReportOf(const std::vector<Finding>& findings) {
    if (findings.empty())
        return std::nullopt;
    // Starts as a box that asks nothing. Only the branch for warnings alone changes that, so
    // beside a problem no answer starts the run.
    CheckReport report{kMainFormCaption, "", CheckReport::Icon::Warning, false};
    // That nothing is to be done is no fault of any field, and comes alone.
    if (findings[0].severity == Severity::NothingToDo) {
        report.text = findings[0].text + ".";
        report.icon = CheckReport::Icon::Information;
        return report;
    }
    const std::string problems = Bulleted(findings, Severity::Problem);
    const std::string warnings = Bulleted(findings, Severity::Warning);
    if (problems.empty()) {
        report.text =
            "Before the run starts, note:\n\n" + warnings + "\nStart the run all the same?";
        report.asksToGoOn = true;
        return report;
    }
    report.text = "The run cannot start:\n\n" + problems;
    if (!warnings.empty())
        report.text += "\nAlso note:\n\n" + warnings;
    return report;
}

} // namespace kestrova::form
