// SPDX-License-Identifier: GPL-2.0-or-later
// Kestrova's launcher for Windows programs under Wine on Linux, where Kestrova runs it as
//
//     wine kestrova_wine_launcher.exe PROGRAM LINE
//
// PROGRAM is the Windows program's file as a path of the Linux system and LINE the whole
// command line that Kestrova built for it. The launcher starts PROGRAM with LINE as its
// command line, unchanged, waits for it and ends with its exit code. (Wine, given the
// program and a list of arguments, would join them into a command line of its own.) When
// PROGRAM cannot be started it writes one line on standard error and ends with 127. PROGRAM
// may also be a Windows name already (Z:\opt\tools\DGIndex.exe), which it starts as it stands.
//
//     wine kestrova_wine_launcher.exe --names PATH...
//
// tells Kestrova how Windows programs under this Wine see its files: it writes on standard
// output the ANSI code page in decimal and then Wine's name for each PATH, a path of the
// Linux system, in UTF-8, each of them ended by a NUL (an empty name where Wine has none).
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

// A name that Windows reads as it stands: one with a drive or a server.
bool IsWindowsName(const std::wstring& name) {
    return (name.size() >= 3 && name[1] == L':' && (name[2] == L'\\' || name[2] == L'/')) ||
           name.rfind(L"\\\\", 0) == 0;
}

// The file to start for PROGRAM: Wine's name for a Linux path, a Windows name unchanged.
std::wstring ProgramFile(const std::wstring& program) {
    return IsWindowsName(program) ? program : WineName(program);
}

// The --names answer: the code page and each path's name, every one ended by a NUL.
int PrintWineNames(int count, wchar_t** paths) {
    std::string answer = std::to_string(::GetACP());
    answer += '\0';
    for (int i = 0; i < count; ++i)
        answer += Narrow(WineName(paths[i]), CP_UTF8) + '\0';
    DWORD written = 0;
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    return ::WriteFile(output, answer.data(), static_cast<DWORD>(answer.size()), &written,
                       nullptr) &&
                   written == answer.size()
               ? 0
               : 1;
}

int CannotStart(const std::wstring& program, const char* why) {
    std::fprintf(stderr, "kestrova_wine_launcher: cannot start %s: %s\n",
                 Narrow(program, CP_UTF8).c_str(), why);
    return kCannotStart;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wstring(argv[1]) == L"--names")
        return PrintWineNames(argc - 2, argv + 2);
    if (argc != 3) {
        std::fprintf(stderr, "kestrova_wine_launcher: expected a program and a command line\n");
        return kCannotStart;
    }
    const std::wstring program = argv[1];
    std::wstring line = argv[2];
    const std::wstring file = ProgramFile(program);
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
