// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/browse_for_folder.h"

#include "platform/win32/system_library.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/apartment.h"
#include "ui/win32/event_answer.h"

#include <algorithm>
#include <cstddef>

#include <objbase.h>
#include <shlobj.h>

namespace kestrova::BrowseForFolder {

using platform::win32::SystemFunction;
using platform::win32::Utf8;
using platform::win32::Wide;

namespace {

// What the dialog's callback works with: the folder to select, and whether the dialog has
// reported a new selection since it was last asked for one.
struct InitialSelection {
    std::wstring folder;
    bool changed = false;
};

// Wine's dialog finds the folder to select by comparing the folder's path, parsed anew, item by
// item with the items of its tree, and both carry each folder's last access time to two
// seconds. Parsing the path reads the folders along it, which moves their access time on
// when the system updates it then (on Linux, at the first reading after a change or after a
// day), so the tree, listed after that, no longer matches, nothing is selected and OK returns
// the tree's root. Asked again, the parse sees the times the tree holds; each attempt gets at
// least one level further, so the path's depth bounds the attempts. Windows selects the folder
// at the first.
void SelectInitialFolder(HWND dialog, InitialSelection& selection) {
    const auto levels = std::count(selection.folder.begin(), selection.folder.end(), L'\\');
    for (std::ptrdiff_t attempt = 0; attempt <= levels; ++attempt) {
        selection.changed = false;
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE,
                       reinterpret_cast<LPARAM>(selection.folder.c_str()));
        if (selection.changed)
            return;
    }
}

} // namespace

std::string BrowseFolder(const std::string& initialFolder, form::WindowHandle owner,
                         const std::string& title) {
    // Each dialog reads its own initial folder, so a second browse cannot change the first's.
    InitialSelection selection{Wide(initialFolder)};
    const std::wstring wideTitle = Wide(title);
    std::wstring displayName(MAX_PATH, L'\0'); // filled by the dialog, never read

    BROWSEINFOW browse{};
    browse.hwndOwner = reinterpret_cast<HWND>(owner);
    browse.pidlRoot = nullptr;
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = title.empty() ? nullptr : wideTitle.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = BrowseCallbackProc;
    browse.lParam = reinterpret_cast<LPARAM>(&selection);
    browse.iImage = 0;

    ui::win32::EnterApartment();
    PIDLIST_ABSOLUTE chosen = SystemFunction<decltype(::SHBrowseForFolderW)>(
        L"shell32.dll", "SHBrowseForFolderW")(&browse);
    if (chosen == nullptr)
        return {};
    std::wstring path(MAX_PATH, L'\0');
    std::string result;
    if (SystemFunction<decltype(::SHGetPathFromIDListW)>(L"shell32.dll", "SHGetPathFromIDListW")(
            chosen, path.data()))
        result = Utf8(path.c_str()); // the characters before the first NUL
    SystemFunction<decltype(::CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree")(chosen);
    return result;
}

int CALLBACK BrowseCallbackProc(HWND dialog, UINT message, LPARAM, LPARAM callerData) {
    ui::win32::AnswerAtBoundary(
        [&] {
            auto& selection = *reinterpret_cast<InitialSelection*>(callerData);
            if (message == BFFM_SELCHANGED)
                selection.changed = true;
            else if (message == BFFM_INITIALIZED && !selection.folder.empty())
                SelectInitialFolder(dialog, selection);
            return LRESULT{0};
        },
        [] { return LRESULT{0}; });
    return 0;
}

} // namespace kestrova::BrowseForFolder
