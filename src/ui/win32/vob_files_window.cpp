// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/vob_files_window.h"

#include "form/focus_order.h"
#include "form/main_form_design.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/control_creation.h"
#include "ui/win32/design_places.h"
#include "ui/win32/event_answer.h"
#include "ui/win32/focus_keeping.h"

#include <stdexcept>
#include <string_view>

#include <commctrl.h>

namespace kestrova::ui::win32 {
namespace {

using form::ControlDesign;
using form::VobFilesFormDesign;
using platform::win32::Utf8;
using platform::win32::Wide;

// Shows a list of names with tick boxes in a window made from VobFilesFormDesign(), and passes
// clicks, Escape and closing to picker_. The constructor makes a hidden owner, the window and its
// controls; the form then fills the list with AddItem and reads it back by index with ItemText and
// Ticked. The list control itself holds the names and ticks, so no second copy has to be kept in
// step. Hiding the window keeps them; destroying it loses them.
constexpr wchar_t kClassName[] = L"KestrovaVobFilesForm";
// A dialog's frame: neither resizable nor with minimise and maximise boxes, and no icon.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME;

void RegisterWindowClass() {
    // Runs once per process. A failed registration stays 0, so each later picker throws as well.
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProcedure<VobFilesWindow>;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    if (registered == 0)
        throw std::runtime_error("could not register the picker's class");
}

// The dialog keys press the button whose identifier is IDCANCEL on Escape; no button is a
// default one, so Enter presses none.
int IdOf(int position) {
    // Because the cancel button has no ControlId of its own, a control must be looked up through
    // IdOf; ControlId(position) would not find that button.
    return VobFilesFormDesign()[static_cast<size_t>(position)].cancel ? IDCANCEL
                                                                      : ControlId(position);
}

} // namespace

VobFilesWindow::VobFilesWindow(form::VobFilesForm& picker) : picker_(picker) {
    RegisterWindowClass();
    owner_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    window_ =
        ::CreateWindowExW(kExtendedStyle, kClassName, Wide(form::kVobFilesFormCaption).c_str(),
                          kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          owner_, nullptr, ::GetModuleHandleW(nullptr), this);
    // A constructor that fails runs no destructor: the windows made so far, which point at
    // this object, go with it.
    try {
        // Inside the try, so that one window made without the other is still destroyed.
        if (owner_ == nullptr || window_ == nullptr)
            throw std::runtime_error("could not create the picker's window");
        const int dpi = DpiOf(window_);
        SetClientSize(window_, form::kVobFilesFormWidth, form::kVobFilesFormHeight, dpi);
        for (const ControlDesign* design : InCreationOrder(VobFilesFormDesign())) {
            // The place in the design, not in the creation order, so that Answer can turn an
            // identifier back into the position the form knows.
            const int position = static_cast<int>(design - VobFilesFormDesign().data());
            HWND control =
                CreateControl(window_, *design, PlaceInWindow(VobFilesFormDesign(), *design, dpi),
                              IdOf(position));
            if (design->kind == form::Design::CheckListBox)
                VobFilesList_ = control;
        }
    } catch (...) {
        DestroyWindows();
        throw;
    }
    focus_ = ::GetDlgItem(window_, IdOf(form::FocusOrder(VobFilesFormDesign()).front()));
}

VobFilesWindow::~VobFilesWindow() {
    DestroyWindows();
}

// WM_NCDESTROY clears window_ while the first call runs, and a window that went earlier is
// skipped. The owner goes last, as destroying it would take the window it owns along.
void VobFilesWindow::DestroyWindows() {
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    if (owner_ != nullptr)
        ::DestroyWindow(owner_);
}

void VobFilesWindow::AddItem(const std::string& name) {
    std::wstring text = Wide(name);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // The present count is the index after the last item, so names are added at the end: with two
    // items in the list, the new one asks for index 2.
    item.iItem = ItemCount();
    // The structure wants a pointer to writable text, hence the local copy that isn't const. It
    // need only last for the call, since the list keeps its own copy.
    item.pszText = text.data();
    ::SendMessageW(VobFilesList_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

int VobFilesWindow::ItemCount() const {
    return static_cast<int>(::SendMessageW(VobFilesList_, LVM_GETITEMCOUNT, 0, 0));
}

std::string VobFilesWindow::ItemText(int index) const {
    // A file name fits a path's length.
    std::wstring text(MAX_PATH + 1, L'\0');
    LVITEMW item{};
    item.pszText = text.data();
    // The size counts the closing null, so up to 260 characters fit and a longer text is cut.
    item.cchTextMax = static_cast<int>(text.size());
    const LRESULT length =
        ::SendMessageW(VobFilesList_, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
    // The message returns the number of characters copied; without the resize the string would
    // keep its trailing nulls. A name of 12 characters shrinks the buffer from 261 to 12.
    text.resize(static_cast<size_t>(length));
    return Utf8(text);
}

bool VobFilesWindow::Ticked(int index) const {
    const LRESULT state = ::SendMessageW(VobFilesList_, LVM_GETITEMSTATE,
                                         static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK);
    // The list keeps the tick as a state image number in bits 12 to 15, where 1 is an empty box
    // and 2 a ticked one: 0x2000 shifted by 12 gives 2, and 0x1000 gives 1. An item without a box
    // gives 0 and counts as not ticked.
    return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

// The column is sized at each showing, so that names added since the last one are measured too.
// The focus is set last, once the window can take it.
void VobFilesWindow::Show() {
    ::SendMessageW(VobFilesList_, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    ::SetFocus(focus_);
}

void VobFilesWindow::Hide() {
    ::ShowWindow(window_, SW_HIDE);
}

LRESULT VobFilesWindow::Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The cancel button's click and Escape both come as IDCANCEL.
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            // Only meaningful for identifiers made by ControlId; IDCANCEL is tested before this
            // value is used, and the range test drops anything else.
            const int position = LOWORD(wParam) - ControlId(0);
            if (LOWORD(wParam) == IDCANCEL)
                picker_.Dismiss();
            else if (position >= 0 && position < static_cast<int>(VobFilesFormDesign().size()))
                picker_.Click(position);
        }
        return 0;
    case WM_CLOSE:
        // The form is told instead of the window being destroyed, which is what DefWindowProcW
        // would do, so the list can still be read afterwards.
        picker_.Dismiss();
        return 0;
    case WM_ACTIVATE:
        KeepFocus(window, wParam, focus_);
        return 0;
    case WM_NEXTDLGCTL:
        // DefWindowProcW doesn't move the focus for this message as a dialog's procedure does, so
        // the window answers it itself.
        MoveFocus(window, wParam, lParam);
        return 0;
    case WM_NCDESTROY:
        // Keeps DestroyWindows from destroying the window a second time; the message still goes on
        // to DefWindowProcW.
        window_ = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kestrova::ui::win32
