// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/win32/system_library.h"

#include "platform/win32/wide_text.h"

#include <stdexcept>
#include <string>

namespace kestrova::platform::win32 {

FARPROC SystemProcedure(const wchar_t* library, const char* name) {
    // Only from the system's folder: a file of the same name beside the program is not taken.
    HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC procedure = module != nullptr ? ::GetProcAddress(module, name) : nullptr;
    if (procedure == nullptr)
        throw std::runtime_error("the system has no " + Utf8(library) + " with " + name);
    return procedure;
}

} // namespace kestrova::platform::win32
