#include "platform/process.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

namespace kestrova::platform {

struct Process::Handles {
    PROCESS_INFORMATION information{};
};

Process::Process() = default;

// Windows keeps no zombies: a process that is dropped unreleased only keeps its handles open
// until they are closed here.
Process::~Process() {
    Release();
}

bool Process::Start(const std::string& cmdline) {
    Release();
    // The program parses its own command line, so it is handed over as it stands.
    std::string line = win32::Ansi(cmdline);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr,
                     nullptr, &startup, &information);
    if (information.hProcess == nullptr)
        return false;
    handles_ = std::make_unique<Handles>();
    handles_->information = information;
    return true;
}

int16_t Process::Poll() {
    if (!handles_)
        return kWaitFailed;
    switch (::WaitForSingleObject(handles_->information.hProcess, 0)) {
    case WAIT_OBJECT_0:
        return kWaitEnded;
    case WAIT_TIMEOUT:
        return kWaitRunning;
    default:
        return kWaitFailed;
    }
}

void Process::Terminate() {
    if (handles_)
        ::TerminateProcess(handles_->information.hProcess, 0);
}

void Process::Release() {
    if (!handles_)
        return;
    ::CloseHandle(handles_->information.hProcess);
    ::CloseHandle(handles_->information.hThread);
    handles_.reset();
}

void Pause(int32_t milliseconds) {
    ::Sleep(static_cast<DWORD>(milliseconds));
}

} // namespace kestrova::platform
