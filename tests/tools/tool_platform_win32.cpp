// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tool_platform.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace kestrova::tools {
namespace {

// Converts in two calls: the first gets no buffer and returns the number of bytes needed, the
// second fills a string of that size. The length is passed explicitly, so no terminating null is
// counted.
std::string Utf8FromWide(const std::wstring& wide) {
    // Windows treats a length of zero as an error, so empty text is answered here.
    if (wide.empty())
        return {};
    const int wideSize = static_cast<int>(wide.size());
    std::string utf8(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize,
                                                               nullptr, 0, nullptr, nullptr)),
                     '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, utf8.data(),
                          static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

// Goes through UTF-16, since Windows converts between two 8-bit encodings only by way of wide
// text.
std::string Utf8FromAnsi(const std::string& ansi) {
    if (ansi.empty())
        return {};
    const int size = static_cast<int>(ansi.size());
    std::wstring wide(
        static_cast<size_t>(::MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), static_cast<int>(wide.size()));
    return Utf8FromWide(wide);
}

} // namespace

std::filesystem::path OwnFile() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A path that does not fit is cut off and the buffer's full size returned, so only a
        // smaller length means a whole path. One of 300 characters fills the first 260, then fits
        // after doubling to 520.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(Utf8FromAnsi(argv[i]));
    return arguments;
}

std::optional<std::string> OwnCommandLine() {
    return Utf8FromWide(::GetCommandLineW());
}

std::string FromFileText(const std::string& text) {
    return Utf8FromAnsi(text);
}

// The C runtime's abort ends a console program with status 3, silently; a raised exception
// would bring up the debugger or the error report instead.
void Crash() {
    std::abort();
}

std::int64_t OwnProcessId() {
    return ::GetCurrentProcessId();
}

std::int64_t StartHangingChild() {
    // Windows has no fork, so the child is this same program started again with the argument
    // "hang". The quotes keep a path with spaces in one piece, and the string is not const because
    // CreateProcessW may write into it.
    std::wstring cmdline = L'"' + OwnFile().wstring() + L"\" hang";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    if (!::CreateProcessW(nullptr, cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &information))
        return 0;
    ::CloseHandle(information.hThread);
    ::CloseHandle(information.hProcess);
    // Closing the handles does not end the child; it runs on and is known by this id alone.
    return information.dwProcessId;
}

// In text mode the C runtime would write "\n" as "\r\n" and drop the "\r" again when reading.
void UseBinaryStandardStreams() {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

} // namespace kestrova::tools
