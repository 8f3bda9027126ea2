#include "ui/win32/file_chooser.h"

#include "platform/win32/wide_text.h"
#include "support/error_info.h"

#include <windows.h>

#include <cderr.h>
#include <commdlg.h>

namespace kestrova::ui::win32 {
namespace {

using platform::win32::Utf8;
using platform::win32::Wide;

// Room for the longest path Windows takes.
constexpr size_t kFileNameRoom = 32768;

// The dialog's answer: true when the user confirmed a file, false when cancelled or failed.
bool ShowDialog(const form::FileRequest& request, std::wstring& fileName) {
    // A bare pattern names its files itself: it is description and pattern at once.
    const std::wstring pattern = Wide(request.filter);
    const std::wstring filter = pattern + L'\0' + pattern + L'\0';
    fileName.resize(kFileNameRoom, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = reinterpret_cast<HWND>(request.owner);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileName.data();
    dialog.nMaxFile = static_cast<DWORD>(fileName.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return request.kind == form::FileRequest::Open ? ::GetOpenFileNameW(&dialog) != FALSE
                                                   : ::GetSaveFileNameW(&dialog) != FALSE;
}

} // namespace

std::optional<std::string> ChooseFileWithWindows(const form::FileRequest& request) {
    std::wstring fileName = Wide(request.fileName);
    if (fileName.size() >= kFileNameRoom)
        fileName.clear();
    bool chosen = ShowDialog(request, fileName);
    DWORD error = ::CommDlgExtendedError();
    if (!chosen && error == FNERR_INVALIDFILENAME) {
        fileName.clear();
        chosen = ShowDialog(request, fileName);
        error = ::CommDlgExtendedError();
    }
    if (chosen)
        return Utf8(fileName.c_str());
    if (error != 0)
        throw Failure(static_cast<int32_t>(error), "The file dialog could not be shown");
    return std::nullopt;
}

} // namespace kestrova::ui::win32
