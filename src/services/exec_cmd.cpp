#include "services/exec_cmd.h"

#include "platform/process.h"
#include "support/module_names.h"
#include "support/procedure.h"

namespace kestrova {
namespace {
constexpr int32_t kCycleMilliseconds = 100;
}

bool ExecCmd(const std::string& cmdline, int32_t Timeout,
             const std::function<void()>& DispatchEvents, const PauseFunction& Pause) {
    bool result = false;
    Procedure proc(kMainFormModule, "ExecCmd");
    return proc.Run(result, [&] {
        // Each call owns its process; a nested call (from DispatchEvents) has its own.
        platform::Process process;
        bool started = false;
        proc([&] { started = process.Start(cmdline); });
        if (proc.If([&] { return !started; }))
            return;
        int32_t counter = 0;
        int16_t lastPoll = 0;
        do {
            proc([&] { lastPoll = process.Poll(); });
            proc([&] {
                if (Pause)
                    Pause(kCycleMilliseconds);
                else
                    platform::Pause(kCycleMilliseconds);
            });
            if (proc.If([&] { return Timeout > 0; }))
                proc([&] { ++counter; });
            proc([&] { DispatchEvents(); });
        } while (proc.Again([&] {
            return lastPoll == platform::kWaitRunning && (Timeout <= 0 || counter < Timeout);
        }));
        if (proc.If([&] { return lastPoll == platform::kWaitRunning; }))
            proc([&] { process.Terminate(); });
        proc([&] { process.Release(); });
        result = true;
    });
}

} // namespace kestrova
