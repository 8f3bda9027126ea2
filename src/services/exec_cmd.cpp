// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/exec_cmd.h"

#include "platform/process.h"
#include "support/module_names.h"
#include "support/procedure.h"

#include <algorithm>
#include <optional>

namespace kestrova {
namespace {

using platform::WaitClock;

// The length of a cycle, in which a time limit is counted.
constexpr std::chrono::milliseconds kCycle{100};

// A look for message boxes is due at the first wake after most of its interval has passed,
// and a wake for it comes only when none came sooner: a window that wakes once a second
// anyway (its caption's clock) takes the look along, and waking stays at once a second.
struct LookSchedule {
    std::optional<std::chrono::milliseconds> every = platform::Process::kLookForMessages;
    WaitClock::time_point last = WaitClock::now();

    bool Due(WaitClock::time_point now) const { return !every || now - last >= *every * 9 / 10; }
    WaitClock::time_point Latest() const {
        return every ? last + *every * 3 / 2 : WaitClock::time_point::max();
    }
};

} // namespace

void ToolStop::StopNow() {
    for (platform::Process* process : running_) {
        process->Terminate();
        stopped_.push_back(process);
    }
}

void ToolStop::Watch(platform::Process& process) {
    running_.push_back(&process);
}

void ToolStop::Unwatch(platform::Process& process) {
    std::erase(running_, &process);
    std::erase(stopped_, &process);
}

bool ToolStop::Stopped(const platform::Process& process) const {
    return std::find(stopped_.begin(), stopped_.end(), &process) != stopped_.end();
}

bool ExecCmd(const std::string& cmdline, int32_t Timeout, const WaitFunction& Wait,
             const ToolChannel& channel) {
    bool result = false;
    Procedure proc(kMainFormModule, "ExecCmd");
    return proc.Run(result, [&] {
        // Each call owns its process; a nested call (from an event handled in the wait) has
        // its own.
        platform::Process process;
        bool started = false;
        proc([&] { started = process.Start(cmdline); });
        if (proc.If([&] { return !started; })) {
            if (channel.Note && !process.StartFailure().empty())
                proc([&] { channel.Note(process.StartFailure()); });
            return;
        }
        struct Watched {
            ToolStop* stop;
            platform::Process& process;
            ~Watched() {
                if (stop)
                    stop->Unwatch(process);
            }
        } watched{channel.Stop, process};
        if (channel.Stop)
            channel.Stop->Watch(process);

        const WaitClock::time_point limit =
            Timeout > 0 ? WaitClock::now() + Timeout * kCycle : WaitClock::time_point::max();
        LookSchedule look;
        std::optional<WaitClock::time_point> killedAt;
        auto passOutput = [&] {
            const std::string piece = process.TakeOutput();
            if (!piece.empty() && channel.Output)
                channel.Output(piece);
        };
        // The window's events are handled at least once, also for a tool that has ended
        // before the first look at it.
        for (;;) {
            const WaitClock::time_point wake =
                killedAt ? *killedAt + kKilledToolWait : std::min(limit, look.Latest());
            bool ready = true;
            proc([&] {
                ready = Wait ? Wait(process.WaitHandles(), wake)
                             : platform::WaitUntil(process.WaitHandles(), wake);
            });
            int16_t lastPoll = platform::kWaitRunning;
            if (ready) {
                // One piece for each wake, so that a tool that writes without a pause leaves
                // the window its events in between.
                proc(passOutput);
                proc([&] { lastPoll = process.Poll(); });
            }
            if (look.Due(WaitClock::now())) {
                look.last = WaitClock::now();
                proc([&] {
                    while (std::optional<std::string> text = process.TakeMessage())
                        if (channel.Message)
                            channel.Message(*text);
                });
            }
            if (lastPoll != platform::kWaitRunning)
                break;
            const WaitClock::time_point now = WaitClock::now();
            if (!killedAt && (now >= limit || (channel.Stop && channel.Stop->Stopped(process)))) {
                proc([&] { process.Terminate(); });
                killedAt = now;
            }
            if (killedAt && now >= *killedAt + kKilledToolWait) {
                if (channel.Note)
                    proc([&] { channel.Note("it did not end when it was stopped, and is left"); });
                break;
            }
        }
        // What the tool wrote before its end, which its pipe holds: a piece's worth, and
        // another from Wine's launcher; not what a program it left behind goes on writing.
        for (int piece = 0; piece < 4; ++piece)
            proc(passOutput);
        if (const std::optional<int> code = process.ExitCode(); code && channel.Exited)
            proc([&] { channel.Exited(*code); });
        proc([&] { process.Release(); });
        result = true;
    });
}

} // namespace kestrova
