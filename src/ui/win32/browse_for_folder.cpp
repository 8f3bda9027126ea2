#include "ui/win32/browse_for_folder.h"

#include "platform/win32/wide_text.h"
#include "ui/win32/event_answer.h"

#include <objbase.h>
#include <shlobj.h>

namespace kestrova::BrowseForFolder {

using platform::win32::Utf8;
using platform::win32::Wide;

std::string BrowseFolder(const std::string& initialFolder, form::WindowHandle owner,
                         const std::string& title) {
    // Each dialog reads its own initial folder, so a second browse cannot change the first's.
    const std::wstring wideInitialFolder = Wide(initialFolder);
    const std::wstring wideTitle = Wide(title);
    std::wstring displayName(MAX_PATH, L'\0'); // filled by the dialog, never read

    BROWSEINFOW browse{};
    browse.hwndOwner = reinterpret_cast<HWND>(owner);
    browse.pidlRoot = nullptr;
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = title.empty() ? nullptr : wideTitle.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = BrowseCallbackProc;
    browse.lParam = reinterpret_cast<LPARAM>(&wideInitialFolder);
    browse.iImage = 0;

    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&browse);
    if (chosen == nullptr)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    std::string result;
    if (::SHGetPathFromIDListW(chosen, path.data()))
        result = Utf8(path.c_str()); // the characters before the first NUL
    ::CoTaskMemFree(chosen);
    return result;
}

int CALLBACK BrowseCallbackProc(HWND dialog, UINT message, LPARAM, LPARAM callerData) {
    ui::win32::AnswerAtBoundary(
        [&] {
            const auto& initialFolder = *reinterpret_cast<const std::wstring*>(callerData);
            if (message == BFFM_INITIALIZED && !initialFolder.empty())
                ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE,
                               reinterpret_cast<LPARAM>(initialFolder.c_str()));
            return LRESULT{0};
        },
        [] { return LRESULT{0}; });
    return 0;
}

} // namespace kestrova::BrowseForFolder
