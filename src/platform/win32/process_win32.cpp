// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/process.h"

#include "platform/win32/message_boxes.h"
#include "platform/win32/wide_text.h"
#include "support/error_info.h"

#include <optional>
#include <string>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace kestrova::platform {
namespace {

// An inheritable handle of the null device, the tool's standard input.
HANDLE NullInput() {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                         OPEN_EXISTING, 0, nullptr);
}

// A pipe for the tool's standard output and error: Kestrova's end reads with overlapped
// reads, so that the wait can watch it; the tool's end is an ordinary inheritable handle.
// Anonymous pipes know no overlapped reads, so it is a named one, for this process alone.
bool MakeOutputPipe(HANDLE& ours, HANDLE& tools) {
    static std::atomic<unsigned> counter{0};
    const std::wstring name = L"\\\\.\\pipe\\kestrova-" + std::to_wstring(::GetCurrentProcessId()) +
                              L"-" + std::to_wstring(++counter);
    ours = ::CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
        static_cast<DWORD>(Process::kOutputPiece), 0, nullptr);
    if (ours == INVALID_HANDLE_VALUE)
        return false;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    tools = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
    if (tools == INVALID_HANDLE_VALUE) {
        ::CloseHandle(ours);
        return false;
    }
    return true;
}

// A job that ends every program in it when its last handle closes, which at the latest is
// when Kestrova's process ends, however it ends; null when the system refuses one.
HANDLE EndingJob() {
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

bool JobHasPrograms(HANDLE job) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    return ::QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                       sizeof accounting, nullptr) &&
           accounting.ActiveProcesses > 0;
}

} // namespace

struct Process::Handles {
    PROCESS_INFORMATION information{};
    // Holds the program and every program it starts, so that termination reaches them all;
    // null when the system refused to put the program into it.
    HANDLE job = nullptr;
    HANDLE output = nullptr; // Kestrova's end of the output pipe; null after its end
    OVERLAPPED reading{};    // its event is signalled when a read has completed
    bool readPending = false;
    std::vector<char> buffer = std::vector<char>(size_t{16} * 1024);
    bool killed = false;
    std::optional<int> exitCode;
    win32::MessageBoxWatch boxes;

    explicit Handles(DWORD processId) : boxes(processId) {
        reading.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~Handles() {
        CloseOutput();
        ::CloseHandle(reading.hEvent);
        // A job whose programs still run stays open, so that they end with Kestrova and not
        // before: they were left to run.
        if (job != nullptr && !JobHasPrograms(job))
            ::CloseHandle(job);
        ::CloseHandle(information.hProcess);
        ::CloseHandle(information.hThread);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    // Asks for the next output, unless a read is already waiting for it; false at the end.
    bool Read(size_t room) {
        if (readPending)
            return true;
        ::ResetEvent(reading.hEvent);
        const auto size = static_cast<DWORD>(std::min(buffer.size(), room));
        if (!::ReadFile(output, buffer.data(), size, nullptr, &reading) &&
            ::GetLastError() != ERROR_IO_PENDING) {
            CloseOutput();
            return false;
        }
        readPending = true;
        return true;
    }

    void CloseOutput() {
        if (output == nullptr)
            return;
        if (readPending) {
            DWORD ignored = 0;
            ::CancelIoEx(output, &reading);
            ::GetOverlappedResult(output, &reading, &ignored, TRUE);
            readPending = false;
        }
        ::CloseHandle(output);
        output = nullptr;
    }
};

const std::optional<std::chrono::milliseconds> Process::kLookForMessages = std::chrono::seconds(1);

Process::Process() = default;

// Windows keeps no zombies: a process that is dropped unreleased only keeps its handles open
// until they are closed here.
Process::~Process() {
    Release();
}

bool Process::Start(const std::string& cmdline) {
    Release();
    startFailure_.clear();
    // The program parses its own command line, so it is handed over as it stands, and never
    // with a look-alike for a character that the code page lacks.
    std::optional<std::string> converted = win32::Ansi(cmdline);
    if (!converted)
        throw failures::NotInCodePage(cmdline);
    std::string& line = *converted;
    HANDLE ours = nullptr;
    HANDLE tools = nullptr;
    if (!MakeOutputPipe(ours, tools)) {
        startFailure_ = "no pipe for its output: error " + std::to_string(::GetLastError());
        return false;
    }
    const HANDLE input = NullInput();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = tools;
    startup.hStdError = tools;
    PROCESS_INFORMATION information{};
    // Started suspended, so that it cannot start a program of its own before it is in the job.
    ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                     NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr,
                     &startup, &information);
    ::CloseHandle(tools);
    if (input != INVALID_HANDLE_VALUE)
        ::CloseHandle(input);
    if (information.hProcess == nullptr) {
        ::CloseHandle(ours);
        return false;
    }
    handles_ = std::make_unique<Handles>(information.dwProcessId);
    handles_->information = information;
    handles_->output = ours;
    // The wait watches the output from the start.
    handles_->Read(kOutputPiece);
    // Where the system refuses the job (Windows before 8 puts no job inside another, and
    // Kestrova itself may have been started in one), only the program itself can be
    // terminated, and it may outlive Kestrova.
    handles_->job = EndingJob();
    if (handles_->job != nullptr &&
        !::AssignProcessToJobObject(handles_->job, information.hProcess)) {
        ::CloseHandle(handles_->job);
        handles_->job = nullptr;
    }
    ::ResumeThread(information.hThread);
    return true;
}

std::vector<WaitHandle> Process::WaitHandles() const {
    std::vector<WaitHandle> handles;
    if (!handles_)
        return handles;
    handles.push_back(handles_->information.hProcess);
    if (handles_->output != nullptr)
        handles.push_back(handles_->reading.hEvent);
    return handles;
}

int16_t Process::Poll() {
    if (!handles_)
        return kWaitFailed;
    switch (::WaitForSingleObject(handles_->information.hProcess, 0)) {
    case WAIT_OBJECT_0: {
        DWORD code = 0;
        if (!handles_->killed && ::GetExitCodeProcess(handles_->information.hProcess, &code))
            handles_->exitCode = static_cast<int>(code);
        return kWaitEnded;
    }
    case WAIT_TIMEOUT:
        return kWaitRunning;
    default:
        return kWaitFailed;
    }
}

std::string Process::TakeOutput() {
    std::string piece;
    if (!handles_)
        return piece;
    Handles& h = *handles_;
    while (h.output != nullptr && piece.size() < kOutputPiece) {
        if (!h.Read(kOutputPiece - piece.size()))
            break;
        DWORD got = 0;
        if (::GetOverlappedResult(h.output, &h.reading, &got, FALSE)) {
            h.readPending = false;
            piece.append(h.buffer.data(), got);
            continue;
        }
        if (::GetLastError() == ERROR_IO_INCOMPLETE)
            break;
        // The tool's end, and every copy of it, closed: the output has ended.
        h.readPending = false;
        h.CloseOutput();
    }
    return piece;
}

std::optional<int> Process::ExitCode() const {
    return handles_ ? handles_->exitCode : std::nullopt;
}

std::optional<std::string> Process::TakeMessage() {
    if (!handles_)
        return std::nullopt;
    return handles_->boxes.NewBox();
}

// A program that has ended by itself keeps its exit code; what it started is ended all the
// same.
void Process::Terminate() {
    if (!handles_)
        return;
    const bool running = Poll() == kWaitRunning;
    if (handles_->job != nullptr)
        ::TerminateJobObject(handles_->job, 0);
    if (!running)
        return;
    ::TerminateProcess(handles_->information.hProcess, 0);
    handles_->killed = true;
}

void Process::Release() {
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
