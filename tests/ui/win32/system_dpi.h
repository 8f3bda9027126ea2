// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <stdexcept>
#include <windows.h>

namespace kestrova::testing {

// The dots per inch that programs started from now on take as the system's, set in the
// user's desktop settings (under Wine those of the test's throwaway prefix) and put back as
// they were at the end of the scope. A running program keeps the value it started with.
class ScopedSystemDpi {
public:
    explicit ScopedSystemDpi(DWORD dpi) {
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                              KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                              nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("the desktop settings cannot be changed");
        DWORD old = 0;
        DWORD size = sizeof old;
        if (::RegQueryValueExW(key_, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&old),
                               &size) == ERROR_SUCCESS)
            previous_ = old;
        Set(dpi);
    }
    ~ScopedSystemDpi() {
        if (previous_)
            Set(*previous_);
        else
            ::RegDeleteValueW(key_, kValue);
        ::RegCloseKey(key_);
    }
    ScopedSystemDpi(const ScopedSystemDpi&) = delete;
    ScopedSystemDpi& operator=(const ScopedSystemDpi&) = delete;

private:
    void Set(DWORD dpi) {
        ::RegSetValueExW(key_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                         sizeof dpi);
    }

    static constexpr const wchar_t* kValue = L"LogPixels";
    HKEY key_ = nullptr;
    std::optional<DWORD> previous_;
};

} // namespace kestrova::testing
