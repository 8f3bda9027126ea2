// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "support/error_info.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace kestrova {

// The Abort/Retry/Ignore protocol of one procedure call. Every statement of the procedure
// runs through it; a failing statement is reported with the module, the procedure and the
// statement's line, and the user's answer decides what happens next:
//   Retry   runs the statement again from its beginning;
//   Ignore  goes on after it (a conditional test counts as passed, a loop's closing test
//           as ending the loop);
//   Abort   leaves the procedure at once; the caller is not told, unless the caller is
//           inside a procedure that any Abort ends (RunEndingAtAnyAbort).
// A failure raised while the box is shown leaves the procedure and becomes the failure of
// the caller's statement. Usage:
//
//     Procedure proc("MainForm", "ReadFile");
//     return proc.Run(result, [&] {
//         if (!proc.If([&] { return exists(name); })) return;
//         proc([&] { result = readAll(name); });
//     });
class Procedure {
public:
    Procedure(std::string module, std::string name)
        : module_(std::move(module)), name_(std::move(name)) {}
    Procedure(const Procedure&) = delete;
    Procedure& operator=(const Procedure&) = delete;

    // Runs the body of a procedure without a result.
    template <class Body> void Run(Body&& body) {
        try {
            std::forward<Body>(body)();
        } catch (const Aborted& aborted) {
            if (aborted.owner != this)
                throw;
        }
    }

    // Runs the body of a procedure that an Abort answered anywhere inside it ends: also one
    // answered in a procedure that it calls, however deep, which itself returns to its caller
    // as usual; each procedure on the way out then leaves after the statement through which
    // the call came, as its own Abort would, this one included. For a conversion run, where
    // Abort means that no later step is to run. Procedures of an event handled meanwhile
    // (SeparateEvent) are not inside it.
    template <class Body> void RunEndingAtAnyAbort(Body&& body) {
        const Watch watch(*this);
        Run(std::forward<Body>(body));
    }

    // For as long as it lives, the procedures that run belong to an event of their own, one
    // handled while a procedure waits (as a run waits for its tool): an Abort answered in them
    // ends no procedure outside the event.
    class SeparateEvent {
    public:
        SeparateEvent() : outer_(std::exchange(endingAtAnyAbort_, nullptr)) {}
        ~SeparateEvent() { endingAtAnyAbort_ = outer_; }
        SeparateEvent(const SeparateEvent&) = delete;
        SeparateEvent& operator=(const SeparateEvent&) = delete;

    private:
        Procedure* outer_;
    };

    // Runs the body of a procedure whose result is assigned to result as it goes; after an
    // Abort the result is whatever had been assigned by then.
    template <class T, class Body> T Run(T& result, Body&& body) {
        Run(std::forward<Body>(body));
        return result;
    }

    // Each statement's line is the caller's: __builtin_LINE() in a default argument is taken
    // where the call stands (the compilers we build with all provide it, the clang-tidy we
    // check with has no std::source_location).

    // An ordinary statement.
    template <class Statement>
    void operator()(Statement&& statement, int32_t line = __builtin_LINE()) {
        auto run = [&] { statement(); };
        Attempt(Ref(run), line);
    }

    // The test of a conditional or the head of a loop: after Ignore the guarded
    // statements run as if the test had passed.
    template <class Test> bool If(Test&& test, int32_t line = __builtin_LINE()) {
        bool passed = true;
        auto run = [&] { passed = static_cast<bool>(test()); };
        Attempt(Ref(run), line);
        return passed;
    }

    // The closing test or counting step of a loop, true to go round again: after Ignore
    // the loop ends.
    template <class Test> bool Again(Test&& test, int32_t line = __builtin_LINE()) {
        bool again = false;
        auto run = [&] { again = static_cast<bool>(test()); };
        Attempt(Ref(run), line);
        return again;
    }

    const std::string& Module() const { return module_; }
    const std::string& Name() const { return name_; }

private:
    struct Aborted {
        const Procedure* owner;
    };

    // Makes procedure the one that any Abort inside ends, for the life of the object.
    class Watch {
    public:
        explicit Watch(Procedure& procedure)
            : outer_(std::exchange(endingAtAnyAbort_, &procedure)) {
            procedure.abortedInside_ = false;
        }
        ~Watch() { endingAtAnyAbort_ = outer_; }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        Procedure* outer_;
    };

    enum class Outcome { Retry, Ignore, Abort };

    // A statement, called through a plain function pointer: the protocol's loop with its
    // handlers then exists once in the program, not once for every statement of every
    // procedure, which made up a tenth of kestrova.exe.
    struct StatementRef {
        void (*call)(void* statement);
        void* statement;
    };
    template <class Statement> static StatementRef Ref(Statement& statement) {
        return {[](void* erased) { (*static_cast<Statement*>(erased))(); }, &statement};
    }

    void Attempt(StatementRef statement, int32_t line);

    // Once an Abort was answered inside a procedure that any Abort ends, every procedure on
    // the way out to it leaves after the statement that is running, and so does that one.
    void LeaveWhenAbortedInside();

    Outcome Report(const ErrorInfo& failed, int32_t line);
    static ErrorInfo FromStandard(const std::exception& other);

    std::string module_;
    std::string name_;
    bool abortedInside_ = false;
    // The innermost procedure running that any Abort inside ends; null outside one, and in an
    // event of its own. Everything runs on the window's one thread.
    static inline Procedure* endingAtAnyAbort_ = nullptr;
};

} // namespace kestrova
