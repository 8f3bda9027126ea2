// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <windows.h>

// Functions of the system's libraries that only some action needs (a dialog, the end of a run),
// looked up when first called: a library imported by the program is loaded, with all it
// imports itself, before the window can open.
namespace kestrova::platform::win32 {

// The function name of the system library (such as L"shell32.dll"), which stays loaded from
// then on. Throws std::runtime_error when the system has no such function.
FARPROC SystemProcedure(const wchar_t* library, const char* name);

// The same, as the function's own type: SystemFunction<decltype(::SHBrowseForFolderW)>(...).
template <typename Function> Function* SystemFunction(const wchar_t* library, const char* name) {
    // A function pointer's type is only changed through the type that stands for any.
    return reinterpret_cast<Function*>(
        reinterpret_cast<void (*)()>(SystemProcedure(library, name)));
}

} // namespace kestrova::platform::win32
