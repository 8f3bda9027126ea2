// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/procedure.h"

#include "common/scripted_box.h"
#include "support/report_error.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using AutoErrorHandler::Abort;
using AutoErrorHandler::Ignore;
using AutoErrorHandler::Retry;
using testing::ScriptedBox;

// How often each place of the sample procedures fails before it succeeds.
struct Faults {
    int statement = 0;
    int test = 0;
    int head = 0;
    int closing = 0;
    int callee = 0;
};

// The count goes down in the caller's variable, so each retry of a statement finds one failure
// fewer: with 2, the first two calls throw and the third returns.
void FailWhile(int& remaining) {
    if (remaining > 0) {
        --remaining;
        throw Failure(6, "Overflow");
    }
}

// A callee without the protocol: its failures pass to the caller's statement.
void Unprotected(Faults& faults, std::vector<std::string>& ran) {
    // Recorded before the possible throw, so that a failed attempt shows in the list as well.
    ran.push_back("callee");
    FailWhile(faults.callee);
}

// A procedure with an ordinary statement, a conditional whose test is false, a call of an
// unprotected callee, and a loop of three rounds.
std::string Sample(Faults& faults, std::vector<std::string>& ran) {
    // Declared outside the body, so that after an Abort the statements already done still count:
    // with the failure in the second one, "a" is returned.
    std::string result;
    Procedure proc("Module", "Sample");
    return proc.Run(result, [&] {
        proc([&] { ran.push_back("first"), result = "a"; });
        // A throw leaves the lambda before the assignment behind it, so an ignored failure costs
        // the "b" and a retry cannot add it twice.
        proc([&] { ran.push_back("failing"), FailWhile(faults.statement), result += "b"; });
        // The test itself yields false, so the guarded statement runs only when a failure of the
        // test is answered with Ignore, which If takes as true.
        if (proc.If([&] { return ran.push_back("test"), FailWhile(faults.test), false; }))
            proc([&] { ran.push_back("guarded"), result += "g"; });
        // Nothing in the callee catches its failure, so this whole statement is what is retried or
        // ignored; Ignore loses the "c".
        proc([&] { Unprotected(faults, ran), result += "c"; });
        int round = 0;
        // round is 0 here, so this test is false as well and the loop is entered only through an
        // ignored failure.
        if (proc.If([&] { return ran.push_back("head"), FailWhile(faults.head), round < 0; })) {
            // The closing test counts after its possible failure. Without one it compares 1 < 3, 2
            // < 3 and 3 < 3, so the body runs three times; an ignored failure makes Again false
            // and ends the loop after the current round.
            do {
                proc([&] { ran.push_back("body"), result += "l"; });
            } while (proc.Again(
                [&] { return ran.push_back("closing"), FailWhile(faults.closing), ++round < 3; }));
        }
        proc([&] { ran.push_back("last"), result += "z"; });
    });
}

std::string Join(const std::vector<std::string>& ran) {
    std::string joined;
    for (const auto& step : ran)
        joined += (joined.empty() ? "" : " ") + step;
    return joined;
}

// Each case runs Sample with its own faults and answers and compares the steps tried, the result
// and the number of boxes. Failed attempts are listed too: two failures of the statement with two
// Retries give "failing" three times and two boxes.
TEST(Procedure, AnswersDecideWhatRunsNext) {
    struct Case {
        const char* name;
        Faults faults;
        std::deque<int32_t> answers;
        const char* ran;
        const char* result;
        size_t boxes;
    };
    const Case cases[] = {
        {"no failure", {}, {}, "first failing test callee head last", "abcz", 0},
        {"retry repeats the statement",
         {.statement = 2},
         {Retry, Retry},
         "first failing failing failing test callee head last",
         "abcz",
         2},
        {"ignore goes on after it",
         {.statement = 1},
         {Ignore},
         "first failing test callee head last",
         "acz",
         1},
        {"abort returns the result so far", {.statement = 1}, {Abort}, "first failing", "a", 1},
        {"ignored test runs the guarded statements",
         {.test = 1},
         {Ignore},
         "first failing test guarded callee head last",
         "abgcz",
         1},
        {"retried test is tested again",
         {.test = 1},
         {Retry},
         "first failing test test callee head last",
         "abcz",
         1},
        {"retry repeats the whole call of an unprotected callee",
         {.callee = 1},
         {Retry},
         "first failing test callee callee head last",
         "abcz",
         1},
        {"ignored callee failure skips the rest of the statement",
         {.callee = 1},
         {Ignore},
         "first failing test callee head last",
         "abz",
         1},
        {"ignored loop head enters the body",
         {.head = 1},
         {Ignore},
         "first failing test callee head body closing body closing body closing last",
         "abclllz",
         1},
        {"ignored closing test leaves the loop",
         {.head = 1, .closing = 1},
         {Ignore, Ignore},
         "first failing test callee head body closing last",
         "abclz",
         2},
        {"abort in a loop",
         {.head = 1, .closing = 1},
         {Ignore, Abort},
         "first failing test callee head body closing",
         "abcl",
         2},
    };
    for (const auto& c : cases) {
        ScriptedBox box(c.answers);
        // A copy, because Sample counts the faults down and the table is const.
        Faults faults = c.faults;
        std::vector<std::string> ran;
        EXPECT_EQ(Sample(faults, ran), c.result) << c.name;
        EXPECT_EQ(Join(ran), c.ran) << c.name;
        EXPECT_EQ(box.Shown().size(), c.boxes) << c.name;
    }
}

TEST(Procedure, RetryShowsTheSameMessageEachTime) {
    ScriptedBox box({Retry, Retry, Abort});
    // Five failures outlast the three answers, so the statement does not succeed and the Abort is
    // what ends the procedure.
    Faults faults{.statement = 5};
    std::vector<std::string> ran;
    Sample(faults, ran);
    ASSERT_EQ(box.Shown().size(), 3u);
    EXPECT_EQ(box.Shown()[0].text, box.Shown()[2].text);
    // The number after "line " is left open, as it moves whenever lines are added above Sample's
    // statements.
    EXPECT_NE(box.Shown()[0].text.find("in module Module procedure Sample, line "),
              std::string::npos);
}

TEST(Procedure, ReportsTheLineOfTheFailingStatement) {
    ScriptedBox box({Ignore});
    Procedure proc("MainForm", "cmdStart_Click");
    // Has to stay directly above the next statement, which keeps Run, the call of proc and the
    // throw on one line, so that only one number can be meant.
    const int line = __LINE__ + 1;
    proc.Run([&] { proc([] { throw Failure(11, "Division by zero"); }); });
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_EQ(box.Shown()[0].text,
              "Kestrova caused error 'Division by zero' (11)\r\nin module MainForm procedure "
              "cmdStart_Click, line " +
                  std::to_string(line) + ".");
}

// The first answer makes the box itself fail while Sample's Overflow is being reported. That new
// failure leaves Sample as an exception and is reported for Outer's statement, where the second
// answer aborts.
TEST(Procedure, AFailureInTheBoxBecomesTheCallersFailure) {
    ScriptedBox box({ScriptedBox::kFailInBox, Abort});
    Faults faults{.statement = 1};
    std::vector<std::string> ran;
    std::string outerResult = "untouched";
    Procedure outer("MainForm", "Outer");
    // The next line opens Run and the one after it holds the call of Sample, hence 2.
    const int callLine = __LINE__ + 2;
    outer.Run([&] {
        outer([&] { outerResult = Sample(faults, ran); });
        outerResult = "went on";
    });
    EXPECT_EQ(Join(ran), "first failing"); // the inner procedure ended at once
    EXPECT_EQ(outerResult, "untouched");   // the outer one was aborted at its statement
    ASSERT_EQ(box.Shown().size(), 2u);
    EXPECT_NE(box.Shown()[1].text.find("'Subscript out of range' (9)"), std::string::npos);
    EXPECT_NE(box.Shown()[1].text.find("procedure Outer, line " + std::to_string(callLine) + "."),
              std::string::npos);
}

// After the Abort, Sample returns normally with "a", so the outer statement completes its
// assignment and the next one appends to it. Only one answer is scripted, as Outer must not ask
// again.
TEST(Procedure, AbortOfACalleeIsNotToldToTheCaller) {
    ScriptedBox box({Abort});
    Faults faults{.statement = 1};
    std::vector<std::string> ran;
    std::string outerResult;
    Procedure outer("MainForm", "Outer");
    outer.Run([&] {
        outer([&] { outerResult = Sample(faults, ran); });
        outer([&] { outerResult += "+went on"; });
    });
    EXPECT_EQ(outerResult, "a+went on");
    EXPECT_EQ(box.Shown().size(), 1u);
}

// A procedure that any Abort inside it ends (a run): an Abort answered in a procedure it
// calls, however deep, ends it after the statement of the call, and every procedure on the
// way out after its own; other answers leave it going on.
TEST(Procedure, AnAbortAnywhereInsideEndsAProcedureThatAnyAbortEnds) {
    const struct {
        const char* name;
        std::deque<int32_t> answers;
        const char* ran;
    } cases[] = {
        {"Abort in a callee", {Abort}, "run middle:call first failing"},
        {"Ignore in a callee",
         {Ignore},
         "run middle:call first failing test callee head "
         "last middle:after run:after"},
        {"Retry, then Abort", {Retry, Abort}, "run middle:call first failing failing"},
    };
    for (const auto& c : cases) {
        ScriptedBox box(c.answers);
        // The Retry case uses up both failures; in the other two cases one is left over.
        Faults faults{.statement = 2};
        std::vector<std::string> ran;
        Procedure run("MainForm", "cmdStart_Click");
        run.RunEndingAtAnyAbort([&] {
            run([&] {
                ran.push_back("run");
                // A procedure between, without an Abort of its own.
                Procedure middle("MainForm", "Middle");
                // Middle is started with an ordinary Run, yet in the Abort cases "middle:after"
                // must be missing: the Abort given in Sample ends Middle after its call.
                middle.Run([&] {
                    middle([&] { ran.push_back("middle:call"), Sample(faults, ran); });
                    middle([&] { ran.push_back("middle:after"); });
                });
            });
            run([&] { ran.push_back("run:after"); });
        });
        EXPECT_EQ(Join(ran), c.ran) << c.name;
    }
}

// The answers in an event of its own, handled while the run waits, are the event's: its Abort
// does not end the run, and after the event a callee's Abort still does.
TEST(Procedure, AnAbortInASeparateEventLeavesTheRunGoingOn) {
    ScriptedBox box({Abort, Abort});
    std::vector<std::string> ran;
    Procedure run("MainForm", "cmdStart_Click");
    run.RunEndingAtAnyAbort([&] {
        run([&] {
            // Has to be a named object: it then lives to the end of this lambda and spans the call
            // of Sample, whereas a temporary would be gone before it.
            const Procedure::SeparateEvent event;
            Faults faults{.statement = 1};
            Sample(faults, ran);
        });
        run([&] { ran.push_back("run:after event"); });
        run([&] {
            Faults faults{.statement = 1};
            Sample(faults, ran);
        });
        run([&] { ran.push_back("run:after callee"); });
    });
    EXPECT_EQ(Join(ran), "first failing run:after event first failing");
    // Outside a run, an Abort ends only the procedure that answered it.
    Procedure plain("MainForm", "Plain");
    ran.clear();
    ScriptedBox again({Abort});
    plain.Run([&] {
        plain([&] {
            Faults faults{.statement = 1};
            Sample(faults, ran);
        });
        plain([&] { ran.push_back("plain:after"); });
    });
    EXPECT_EQ(Join(ran), "first failing plain:after");
}

TEST(Procedure, LibraryFailuresAreReportedToo) {
    ScriptedBox box({Ignore, Ignore});
    Procedure proc("MainForm", "ReadFile");
    bool after = false;
    proc.Run([&] {
        proc([] { throw std::out_of_range("vector"); });
        proc([] { throw std::bad_alloc(); });
        // Set outside any proc, so true shows that the body was carried on past both failures.
        after = true;
    });
    EXPECT_TRUE(after);
    ASSERT_EQ(box.Shown().size(), 2u);
    EXPECT_NE(box.Shown()[0].text.find("(5)"), std::string::npos);
    EXPECT_NE(box.Shown()[1].text.find("'Out of memory' (7)"), std::string::npos);
}

TEST(Procedure, AbortGivesAnUnassignedResultItsEmptyValue) {
    ScriptedBox box({Abort});
    auto count = [] {
        // The only statement throws before anything is assigned, so the 0 set here is what the
        // caller should get.
        int result = 0;
        Procedure proc("Utilities", "Count");
        return proc.Run(result, [&] { proc([] { throw Failure(6, "Overflow"); }); });
    };
    EXPECT_EQ(count(), 0);
}

} // namespace
} // namespace kestrova
