#include "platform/process.h"

#include "platform/win32/wide_text.h"
#include "support/error_info.h"

#include <optional>
#include <string>
#include <windows.h>

namespace kestrova::platform {

struct Process::Handles {
    PROCESS_INFORMATION information{};
    // Holds the program and every program it starts, so that termination reaches them all;
    // null when the system refused to put the program into it.
    HANDLE job = nullptr;
};

Process::Process() = default;

// Windows keeps no zombies: a process that is dropped unreleased only keeps its handles open
// until they are closed here.
Process::~Process() {
    Release();
}

bool Process::Start(const std::string& cmdline) {
    Release();
    // The program parses its own command line, so it is handed over as it stands, and never
    // with a look-alike for a character that the code page lacks.
    std::optional<std::string> converted = win32::Ansi(cmdline);
    if (!converted)
        throw failures::NotInCodePage(cmdline);
    std::string& line = *converted;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    // Started suspended, so that it cannot start a program of its own before it is in the job.
    ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                     NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED, nullptr, nullptr, &startup,
                     &information);
    if (information.hProcess == nullptr)
        return false;
    handles_ = std::make_unique<Handles>();
    handles_->information = information;
    // Where the system refuses the job (Windows before 8 puts no job inside another, and
    // Kestrova itself may have been started in one), only the program itself can be
    // terminated.
    handles_->job = ::CreateJobObjectW(nullptr, nullptr);
    if (handles_->job != nullptr &&
        !::AssignProcessToJobObject(handles_->job, information.hProcess)) {
        ::CloseHandle(handles_->job);
        handles_->job = nullptr;
    }
    ::ResumeThread(information.hThread);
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
    if (!handles_)
        return;
    if (handles_->job != nullptr)
        ::TerminateJobObject(handles_->job, 0);
    ::TerminateProcess(handles_->information.hProcess, 0);
}

void Process::Release() {
    if (!handles_)
        return;
    // Closing the job leaves the programs in it running.
    if (handles_->job != nullptr)
        ::CloseHandle(handles_->job);
    ::CloseHandle(handles_->information.hProcess);
    ::CloseHandle(handles_->information.hThread);
    handles_.reset();
}

// As CreateProcess looks for the program of a line: ".exe" added to a name without an
// extension, and a bare name looked for in the program's folder, the current one, the
// system's folders and those of PATH.
bool ProgramFound(const std::string& program) {
    if (program.empty())
        return false;
    const std::wstring name = win32::Wide(program);
    std::wstring found(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::SearchPathW(nullptr, name.c_str(), L".exe",
                                           static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0)
            return false;
        if (length < found.size()) {
            found.resize(length);
            break;
        }
        found.resize(length);
    }
    const DWORD attributes = ::GetFileAttributesW(found.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void Pause(int32_t milliseconds) {
    ::Sleep(static_cast<DWORD>(milliseconds));
}

} // namespace kestrova::platform
