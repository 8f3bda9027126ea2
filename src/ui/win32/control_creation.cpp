// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/control_creation.h"

#include "form/focus_order.h"
#include "platform/win32/wide_text.h"

#include <stdexcept>
#include <string>

#include <commctrl.h>

namespace kestrova::ui::win32 {
namespace {

using form::ControlDesign;
using form::Design;
using platform::win32::Wide;

struct Kind {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle = 0;
};

// Every control but an option button starts a group of its own, so that an option group
// ends at the first control after it and the arrow keys stay inside it.
Kind KindOf(Design design) {
    switch (design) {
    case Design::Frame:
        return {L"BUTTON", BS_GROUPBOX | WS_GROUP};
    case Design::Label:
        return {L"STATIC", SS_LEFT | WS_GROUP};
    case Design::CentredLabel:
        return {L"STATIC", SS_CENTER | WS_GROUP};
    case Design::TextBox:
        return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE};
    case Design::RightAlignedTextBox:
        return {L"EDIT", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE};
    // Three states, so that code can grey it; the window turns a click into a tick or none.
    case Design::CheckBox:
        return {L"BUTTON", BS_3STATE | WS_TABSTOP | WS_GROUP};
    // The selected button of a group takes the focus stop; the button sets it itself.
    case Design::OptionButton:
        return {L"BUTTON", BS_AUTORADIOBUTTON};
    case Design::Button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP};
    case Design::PictureButton:
        return {L"BUTTON", BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP | WS_GROUP};
    case Design::CheckListBox:
        return {WC_LISTVIEWW,
                LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP |
                    WS_GROUP,
                WS_EX_CLIENTEDGE};
    // Drawn by its window, which answers WM_DRAWITEM.
    case Design::PictureArea:
        return {L"STATIC", SS_OWNERDRAW | WS_GROUP};
    case Design::Slider:
        return {TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS | WS_TABSTOP | WS_GROUP};
    case Design::FileDialog:
        break;
    }
    throw std::invalid_argument("the file dialog is no control");
}

} // namespace

std::vector<const ControlDesign*> InCreationOrder(std::span<const ControlDesign> window) {
    std::vector<const ControlDesign*> order;
    for (int position : form::TabOrder(window))
        order.push_back(&window[static_cast<size_t>(position)]);
    return order;
}

HWND CreateControl(HWND parent, const ControlDesign& design, const RECT& place, int id,
                   DWORD extraStyle) {
    const Kind kind = KindOf(design.kind);
    HWND control = ::CreateWindowExW(
        kind.extendedStyle, kind.className, Wide(design.caption).c_str(),
        WS_CHILD | WS_VISIBLE | kind.style | extraStyle, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr)
        throw std::runtime_error(std::string("could not create the control ") + design.name);
    // The font the system's dialogs use, which is also the size the design's boxes hold.
    ::SendMessageW(control, WM_SETFONT,
                   reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (design.kind == Design::TextBox || design.kind == Design::RightAlignedTextBox)
        ::SendMessageW(control, EM_SETLIMITTEXT, 0, 0); // the largest the box takes
    if (design.kind == Design::CheckListBox) {
        ::SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = place.right - place.left;
        ::SendMessageW(control, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    }
    return control;
}

} // namespace kestrova::ui::win32
