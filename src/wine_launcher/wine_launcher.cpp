// Kestrova's launcher for Windows programs under Wine on Linux, where Kestrova runs it as
//
//     wine kestrova_wine_launcher.exe PROGRAM LINE
//
// PROGRAM is the Windows program's file as a path of the Linux system and LINE the whole
// command line that Kestrova built for it. The launcher starts PROGRAM with LINE as its
// command line, unchanged, waits for it and ends with its exit code. (Wine, given the
// program and a list of arguments, would join them into a command line of its own.) When
// PROGRAM cannot be started it writes one line on standard error and ends with 127.
//
// The program's standard output and error both go to the launcher's standard output; the
// launcher's standard error is Kestrova's channel for what the launcher sees: while the
// program runs it looks at the program's windows once a second, and each message box the
// program shows is brought to the front and reported there (platform/launcher_reports.h), so
// that Kestrova can tell the user that the program waits for an answer.

#include "platform/launcher_reports.h"
#include "platform/win32/message_boxes.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCannotStart = 127;

// The code page in which Wine took the launcher's arguments from Linux (its CP_UNIXCP).
constexpr UINT kLinuxCodePage = 65010;

std::string Narrow(const std::wstring& text, UINT codePage) {
    const int size = static_cast<int>(text.size());
    std::string narrow(static_cast<size_t>(::WideCharToMultiByte(codePage, 0, text.data(), size,
                                                                 nullptr, 0, nullptr, nullptr)),
                       '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(),
                          static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}

// Wine's name for a file of the Linux system (Z:\opt\tools\DGIndex.exe for
// /opt/tools/DGIndex.exe, or a name on another of its drives); empty when there is none.
std::wstring WineName(const std::wstring& linuxPath) {
    using ToWineName = WCHAR*(CDECL*)(const char*);
    const FARPROC found =
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
    if (found == nullptr)
        return {};
    // Through void (*)(), which GCC lets stand for any function type.
    const auto toWineName = reinterpret_cast<ToWineName>(reinterpret_cast<void (*)()>(found));
    WCHAR* name = toWineName(Narrow(linuxPath, kLinuxCodePage).c_str());
    if (name == nullptr)
        return {};
    std::wstring result = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// Waits for the program's end, reporting each message box it shows on the way.
void WaitReportingBoxes(const PROCESS_INFORMATION& information) {
    kestrova::platform::win32::MessageBoxWatch boxes(information.dwProcessId);
    constexpr DWORD kLookEvery = 1000;
    while (::WaitForSingleObject(information.hProcess, kLookEvery) == WAIT_TIMEOUT) {
        while (const std::optional<std::string> text = boxes.NewBox()) {
            std::fputs(kestrova::launcher::MessageReport(*text).c_str(), stderr);
            std::fflush(stderr);
        }
    }
}

int CannotStart(const std::wstring& program, const char* why) {
    std::fprintf(stderr, "kestrova_wine_launcher: cannot start %s: %s\n",
                 Narrow(program, CP_UTF8).c_str(), why);
    return kCannotStart;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "kestrova_wine_launcher: expected a program and a command line\n");
        return kCannotStart;
    }
    const std::wstring program = argv[1];
    std::wstring line = argv[2];
    const std::wstring file = WineName(program);
    if (file.empty())
        return CannotStart(program, "Wine has no name for it");

    // As Kestrova starts a program on Windows: handles inherited, its own environment and
    // current folder, its output where Kestrova reads it, no console window. Not a hidden
    // console either, as on Windows: Wine starts a program with a console of its own in a
    // session of its own, out of the process group in which Kestrova ends it.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = startup.hStdOutput;
    PROCESS_INFORMATION information{};
    if (!::CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, TRUE,
                          NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, nullptr, nullptr, &startup,
                          &information))
        return CannotStart(program, ("error " + std::to_string(::GetLastError())).c_str());
    ::CloseHandle(information.hThread);
    WaitReportingBoxes(information);
    DWORD code = 0;
    ::GetExitCodeProcess(information.hProcess, &code);
    ::CloseHandle(information.hProcess);
    return static_cast<int>(code);
}
