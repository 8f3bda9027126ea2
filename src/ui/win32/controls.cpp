/*
 * Turns rows of a design table, measured in twips, into Win32 child controls, and looks after the
 * size, focus and text of windows. A caller takes the rows from InCreationOrder and hands each
 * one, with its box from PlaceInWindow, to CreateControl, which gets the window class and styles
 * from KindOf. The boxes and SetClientSize must be given the same dpi, or the controls will not
 * fit the client area. Nothing is remembered between calls: KeepFocus works on a handle that its
 * caller keeps.
 */
#include "ui/win32/controls.h"

#include "platform/win32/wide_text.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include <commctrl.h>

namespace kestrova::ui::win32 {
namespace {

using form::ControlDesign;
using form::Design;
using platform::win32::Utf8;
using platform::win32::Wide;

// Gives the first row with exactly this name, as a reference into the caller's table. A container
// name without a row in the same table raises an error, since the control's place could not be
// worked out.
const ControlDesign& Named(std::span<const ControlDesign> window, std::string_view name) {
    const auto found = std::find_if(window.begin(), window.end(),
                                    [name](const ControlDesign& c) { return c.name == name; });
    if (found == window.end())
        throw std::invalid_argument("no container " + std::string(name));
    return *found;
}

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
        // Without WS_GROUP the button joins the group of the control created before it, so the
        // first button of each option group must get that style through extraStyle.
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
    // Leaves the switch for the throw below, as a value outside the enumeration would too.
    case Design::FileDialog:
        break;
    }
    throw std::invalid_argument("the file dialog is no control");
}

} // namespace

int DpiOf(HWND window) {
    HDC screen = ::GetDC(window);
    // The vertical resolution serves for both axes, as PlaceInWindow takes a single dpi.
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(window, screen);
    return dpi;
}

RECT PlaceInWindow(std::span<const ControlDesign> window, const ControlDesign& control, int dpi) {
    int left = control.left;
    int top = control.top;
    // Walks outwards from frame to frame until a row has no container, so the chain of names must
    // end.
    for (const char* container = control.container; container != nullptr;) {
        const ControlDesign& frame = Named(window, container);
        left += frame.left;
        top += frame.top;
        container = frame.container;
    }
    // The twips are added up before they are converted, so that nested frames add no rounding of
    // their own. A control at 120 in a frame at 240 lies at 360 twips, which is 24 pixels at 96
    // dpi.
    const int x = form::Pixels(left, dpi);
    const int y = form::Pixels(top, dpi);
    return {x, y, x + form::Pixels(control.width, dpi), y + form::Pixels(control.height, dpi)};
}

std::vector<const ControlDesign*> InCreationOrder(std::span<const ControlDesign> window) {
    // The sort key. A control or frame sorts by its own tab; a label takes its frame's tab, with 1
    // in second place to fall just after the frame. With a frame at tab 5, its label at 9 and its
    // text box at 6, the keys are (5,0,0), (5,1,9) and (6,0,0): frame, label, text box.
    const auto place = [window](const ControlDesign* control) {
        if (control->kind != Design::Label && control->kind != Design::CentredLabel)
            return std::tuple(control->tab, 0, 0);
        // A label directly on the window gets -1 and so comes before the controls whose tab is 0
        // or more.
        const int frame = control->container ? Named(window, control->container).tab : -1;
        return std::tuple(frame, 1, control->tab);
    };
    std::vector<const ControlDesign*> order;
    for (const ControlDesign& control : window)
        if (control.kind != Design::FileDialog)
            order.push_back(&control);
    // Rows with equal keys keep the order of the table.
    std::stable_sort(
        order.begin(), order.end(),
        [&](const ControlDesign* a, const ControlDesign* b) { return place(a) < place(b); });
    return order;
}

HWND CreateControl(HWND parent, const ControlDesign& design, const RECT& place, int id,
                   DWORD extraStyle) {
    const Kind kind = KindOf(design.kind);
    // For a child window the menu argument carries the control's identifier, which comes back in
    // the low word of WM_COMMAND.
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
        // A list in report view shows its items only once it has a column, so it gets one, as wide
        // as its box.
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        column.cx = place.right - place.left;
        ::SendMessageW(control, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    }
    return control;
}

void SetClientSize(HWND window, int widthTwips, int heightTwips, int dpi) {
    // Starts as the client area and grows by the borders and caption that the window's current
    // styles call for. FALSE means no menu bar, so a window with one would come out too short.
    RECT frame{0, 0, form::Pixels(widthTwips, dpi), form::Pixels(heightTwips, dpi)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepFocus(HWND window, WPARAM activation, HWND& focus) {
    // On the way out only a control inside this window is remembered; otherwise the earlier handle
    // stays.
    if (LOWORD(activation) == WA_INACTIVE) {
        HWND focused = ::GetFocus();
        if (focused != nullptr && ::IsChild(window, focused))
            focus = focused;
    } else if (focus != nullptr && HIWORD(activation) == 0) {
        ::SetFocus(focus);
    }
}

std::string TextOf(HWND window) {
    // One character more than the length, for the NUL that GetWindowTextW writes. It returns the
    // count without the NUL, and the resize cuts the text to that: "abc" uses a buffer of 4 and
    // ends with 3, and an empty text ends with 0.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void SetTextOf(HWND window, const std::string& text) {
    ::SetWindowTextW(window, Wide(text).c_str());
}

} // namespace kestrova::ui::win32
