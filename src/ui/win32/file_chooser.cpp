// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/file_chooser.h"

#include "form/file_filter.h"
#include "platform/win32/system_library.h"
#include "platform/win32/wide_text.h"
#include "support/error_info.h"
#include "ui/win32/apartment.h"

#include <windows.h>

#include <cderr.h>
#include <commdlg.h>

namespace kestrova::ui::win32 {
namespace {

using platform::win32::SystemFunction;
using platform::win32::Utf8;
using platform::win32::Wide;

// Room for the longest path Windows takes.
constexpr size_t kFileNameRoom = 32768;

// The dialog's answer: true when the user confirmed a file, false when cancelled or failed.
// Saving adds the first entry's extension to a name without one and asks before it replaces
// a file.
bool ShowDialog(const form::FileRequest& request, std::wstring& fileName) {
    std::wstring filter;
    // Each entry adds two null-terminated strings, the description and then the pattern. The null
    // that c_str() supplies after the last one ends the list, as in Text, null, *.txt, null, null.
    for (const form::FileFilter& entry : form::FileFilters(request.filter))
        filter += Wide(entry.description) + L'\0' + Wide(entry.pattern) + L'\0';
    const std::wstring extension = Wide(form::DefaultExtension(request.filter));
    // One buffer serves both ways: the proposal stands at its front, ended by the nulls that fill
    // the rest, and the dialog writes the chosen path over it.
    fileName.resize(kFileNameRoom, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = reinterpret_cast<HWND>(request.owner);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileName.data();
    dialog.nMaxFile = static_cast<DWORD>(fileName.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (request.kind == form::FileRequest::Open)
        return SystemFunction<decltype(::GetOpenFileNameW)>(L"comdlg32.dll",
                                                            "GetOpenFileNameW")(&dialog) != FALSE;
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    return SystemFunction<decltype(::GetSaveFileNameW)>(L"comdlg32.dll",
                                                        "GetSaveFileNameW")(&dialog) != FALSE;
}

DWORD LastDialogError() {
    return SystemFunction<decltype(::CommDlgExtendedError)>(L"comdlg32.dll",
                                                            "CommDlgExtendedError")();
}

} // namespace

std::optional<std::string> ChooseFileWithWindows(const form::FileRequest& request) {
    EnterApartment();
    std::wstring fileName = Wide(request.fileName);
    // A name of 32768 characters or more would leave no room in the buffer for its terminating
    // null, so the dialog starts without a proposal.
    if (fileName.size() >= kFileNameRoom)
        fileName.clear();
    bool chosen = ShowDialog(request, fileName);
    // A cancelled dialog also returns false, and only this code tells it from a failure: it is 0
    // after a cancel.
    DWORD error = LastDialogError();
    // The dialog does not open at all on a proposal it rejects as a file name, so it gets one more
    // try with an empty one. Other errors are not retried.
    if (!chosen && error == FNERR_INVALIDFILENAME) {
        fileName.clear();
        chosen = ShowDialog(request, fileName);
        error = LastDialogError();
    }
    // Going through c_str() ends the text at its first null; the string itself is still 32768
    // characters long.
    if (chosen)
        return Utf8(fileName.c_str());
    if (error != 0)
        throw Failure(static_cast<int32_t>(error), "The file dialog could not be shown");
    return std::nullopt;
}

} // namespace kestrova::ui::win32
