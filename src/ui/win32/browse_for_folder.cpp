#include "ui/win32/browse_for_folder.h"

#include "platform/win32/system_library.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/apartment.h"
#include "ui/win32/event_answer.h"

#include <objbase.h>
#include <shlobj.h>

namespace kestrova::BrowseForFolder {
namespace {

using platform::win32::SystemFunction;
using platform::win32::Utf8;
using platform::win32::Wide;

// Set by every call, read when its dialog starts, kept until the next call.
std::wstring InitialFolder;

} // namespace

std::string BrowseFolder(const std::string& initialFolder, form::WindowHandle owner,
                         const std::string& title) {
    InitialFolder = Wide(initialFolder);
    const std::wstring wideTitle = Wide(title);
    std::wstring displayName(MAX_PATH, L'\0'); // filled by the dialog, never read

    BROWSEINFOW browse{};
    browse.hwndOwner = reinterpret_cast<HWND>(owner);
    browse.pidlRoot = nullptr;
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = title.empty() ? nullptr : wideTitle.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    browse.lpfn = BrowseCallbackProc;
    browse.lParam = 0;
    browse.iImage = 0;

    ui::win32::EnterDialogApartment();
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

int CALLBACK BrowseCallbackProc(HWND dialog, UINT message, LPARAM, LPARAM) {
    ui::win32::AnswerAtBoundary(
        [&] {
            if (message == BFFM_INITIALIZED && !InitialFolder.empty())
                ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE,
                               reinterpret_cast<LPARAM>(InitialFolder.c_str()));
            return LRESULT{0};
        },
        [] { return LRESULT{0}; });
    return 0;
}

} // namespace kestrova::BrowseForFolder
