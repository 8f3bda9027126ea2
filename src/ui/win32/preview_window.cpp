// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/preview_window.h"

#include "form/focus_order.h"
#include "form/main_form_design.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/control_creation.h"
#include "ui/win32/design_places.h"
#include "ui/win32/event_answer.h"
#include "ui/win32/focus_keeping.h"
#include "ui/win32/window_text.h"

#include <stdexcept>

#include <commctrl.h>

namespace kestrova::ui::win32 {
namespace {

using form::ControlDesign;
using form::Design;
using form::PreviewFormDesign;
using platform::win32::Wide;

// Builds the preview's window from PreviewFormDesign() and ties it to the form both ways: input
// becomes calls on preview_, and the form's requests become Win32 calls on the controls. The
// window's messages arrive in Answer, the slider's own in AnswerInSlider through a subclass. A
// picture is kept in image_ and painted later, on WM_DRAWITEM, while longer work runs in pieces,
// each started by a timer that fires once. The class name begins with kClassPrefix, which is how
// Deliver knows to try the dialog keys here.
constexpr wchar_t kClassName[] = L"KestrovaPreviewForm";
// A dialog's frame: neither resizable nor with a maximise box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT_PTR kIdleTimer = 1;
// The procedure and this number together identify the subclass, so its removal must name the same
// pair as its setting.
constexpr UINT_PTR kSliderSubclass = 1;

void RegisterWindowClass() {
    static const ATOM registered = [] {
        // The static makes the class register once per process, however many previews are made. A
        // failure is kept as 0 too, so later calls throw again without another try.
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProcedure<PreviewWindow>;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    if (registered == 0)
        throw std::runtime_error("could not register the preview's class");
}

LRESULT CALLBACK SliderProcedure(HWND slider, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR window) {
    return AnswerAtBoundary(
        [&] {
            // window is the this pointer given to SetWindowSubclass, so the object must outlive
            // the slider. The destructor sees to that by destroying the windows first.
            return reinterpret_cast<PreviewWindow*>(window)->AnswerInSlider(slider, message, wParam,
                                                                            lParam);
        },
        [&] { return ::DefSubclassProc(slider, message, wParam, lParam); });
}

// The slider's keys as the preview names them.
bool SliderKeyOf(WPARAM key, form::SliderKey& sliderKey) {
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        sliderKey = form::SliderKey::Back;
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        sliderKey = form::SliderKey::On;
        return true;
    case VK_PRIOR:
        sliderKey = form::SliderKey::PageBack;
        return true;
    case VK_NEXT:
        sliderKey = form::SliderKey::PageOn;
        return true;
    case VK_HOME:
        sliderKey = form::SliderKey::First;
        return true;
    case VK_END:
        sliderKey = form::SliderKey::Last;
        return true;
    default:
        // sliderKey is left as it was, and the caller hands the key on to the slider itself.
        return false;
    }
}

} // namespace

PreviewWindow::PreviewWindow(form::PreviewForm& preview) : preview_(preview) {
    RegisterWindowClass();
    owner_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    window_ = ::CreateWindowExW(0, kClassName, Wide(form::kPreviewFormCaption).c_str(), kStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner_,
                                nullptr, ::GetModuleHandleW(nullptr), this);
    // A constructor that fails runs no destructor: the windows made so far, which point at
    // this object, go with it.
    try {
        // Tested inside the try, so that if only one of the two windows was made, DestroyWindows
        // still removes it.
        if (owner_ == nullptr || window_ == nullptr)
            throw std::runtime_error("could not create the preview's window");
        // Read once and used for the client area and every control's place, so that they all scale
        // alike.
        const int dpi = DpiOf(window_);
        SetClientSize(window_, form::kPreviewFormWidth, form::kPreviewFormHeight, dpi);
        for (const ControlDesign* design : InCreationOrder(PreviewFormDesign())) {
            // Controls are made in creation order but numbered by their place in the design: the
            // design's third entry gets position 2 even when it is made first. The subtraction
            // needs PreviewFormDesign() to return the same array at each call.
            const int position = static_cast<int>(design - PreviewFormDesign().data());
            // The lines of text show file names as they are: an "&" is no access key there.
            const DWORD extraStyle = design->kind == Design::Label ? SS_NOPREFIX : 0;
            HWND control =
                CreateControl(window_, *design, PlaceInWindow(PreviewFormDesign(), *design, dpi),
                              ControlId(position), extraStyle);
            if (design->kind == Design::PictureArea)
                picture_ = control;
            if (design->kind == Design::Slider) {
                slider_ = control;
                ::SetWindowSubclass(slider_, SliderProcedure, kSliderSubclass,
                                    reinterpret_cast<DWORD_PTR>(this));
            }
        }
    } catch (...) {
        DestroyWindows();
        throw;
    }
    // Only remembered here, since the window is made without WS_VISIBLE; Show gives it the focus.
    // The design must have at least one control in its focus order.
    focus_ = Control(form::FocusOrder(PreviewFormDesign()).front());
}

PreviewWindow::~PreviewWindow() {
    DestroyWindows();
}

// Runs either from a failed constructor or from the destructor, not both, so owner_ needs no
// reset. Destroying window_ brings WM_NCDESTROY to Answer, which clears the handle; the null test
// also covers a window that has already gone.
void PreviewWindow::DestroyWindows() {
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    if (owner_ != nullptr)
        ::DestroyWindow(owner_);
}

// Throws rather than returning nullptr, so a wrong position, or a call after the window has gone,
// can't pass as a message sent to no window.
HWND PreviewWindow::Control(int position) const {
    HWND control = ::GetDlgItem(window_, ControlId(position));
    if (control == nullptr)
        throw std::invalid_argument("the preview has no such control");
    return control;
}

void PreviewWindow::SetText(int control, const std::string& text) {
    SetTextOf(Control(control), text);
}

void PreviewWindow::SetEnabled(int control, bool enabled) {
    HWND shown = Control(control);
    ::EnableWindow(shown, enabled ? TRUE : FALSE);
    // A disabled control could not take the focus when the window opened, which the window
    // itself kept: the first control takes it once it can.
    if (enabled && shown == focus_ && ::GetFocus() == window_)
        ::SetFocus(focus_);
}

// Both ends are included: a last of 9 gives the ten positions 0 to 9. Only the second message asks
// for a redraw, so the slider isn't painted with half of the new range.
void PreviewWindow::SetSliderRange(int last) {
    ::SendMessageW(slider_, TBM_SETRANGEMIN, FALSE, 0);
    ::SendMessageW(slider_, TBM_SETRANGEMAX, TRUE, last);
}

// TBM_SETPOS sends no WM_HSCROLL, so a position set by the form doesn't come back to it as
// SliderMoved.
void PreviewWindow::SetSliderPosition(int position) {
    ::SendMessageW(slider_, TBM_SETPOS, TRUE, position);
}

// In pixels of the control as it was scaled for the window's DPI, not in the design's units. If
// the rectangle can't be read, the zeroed area gives 0.
int32_t PreviewWindow::PictureWidth() const {
    RECT area{};
    ::GetClientRect(picture_, &area);
    return area.right - area.left;
}

int32_t PreviewWindow::PictureHeight() const {
    RECT area{};
    ::GetClientRect(picture_, &area);
    return area.bottom - area.top;
}

// The image must stay in image_ after this call, because Windows may ask for the picture again
// whenever it needs repainting. FALSE asks for no erasing first, which would flicker between two
// images.
void PreviewWindow::ShowImage(const form::PreviewImage& image) {
    image_ = image;
    ::InvalidateRect(picture_, nullptr, FALSE);
}

void PreviewWindow::DrawPicture(const DRAWITEMSTRUCT& item) const {
    // Before the first ShowImage there is nothing to draw.
    if (image_.pixels.empty())
        return;
    // 32 bits a pixel, 0x00RRGGBB in memory order blue, green, red: the preview's own
    // pixels; a negative height puts the first line at the top.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // The image is drawn pixel for pixel from the area's top left corner, without scaling, so
    // pixels must hold width times height values.
    info.bmiHeader.biWidth = image_.width;
    info.bmiHeader.biHeight = -image_.height;
    info.bmiHeader.biPlanes = 1;
    // At four bytes a pixel each line is already a multiple of four bytes, as a DIB requires, so
    // the lines need no padding: 320 pixels take 1280 bytes.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(
        item.hDC, 0, 0, static_cast<DWORD>(image_.width), static_cast<DWORD>(image_.height), 0, 0,
        0, static_cast<UINT>(image_.height), image_.pixels.data(), &info, DIB_RGB_COLORS);
}

// The focus comes last, since a hidden window can't take it. If focus_ is disabled at this point,
// SetEnabled makes up for it later.
void PreviewWindow::Show() {
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
    ::SetFocus(focus_);
}

void PreviewWindow::Hide() {
    ::ShowWindow(window_, SW_HIDE);
}

// A timer's message comes only once no other waits, input included: the window answers a
// key or a click before the next piece of the preview's work.
void PreviewWindow::RunWhenIdle() {
    ::SetTimer(window_, kIdleTimer, USER_TIMER_MINIMUM, nullptr);
}

LRESULT PreviewWindow::Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Escape comes as IDCANCEL from the dialog keys.
    case WM_COMMAND:
        // Tested before the notification code and the range, since IDCANCEL is not one of the
        // design's positions.
        if (LOWORD(wParam) == IDCANCEL) {
            preview_.Dismiss();
        } else if (HIWORD(wParam) == BN_CLICKED) {
            // Undoes ControlId, which relies on identifiers running on from ControlId(0): if that
            // were 100, identifier 103 would be position 3. BN_CLICKED is 0, so other commands can
            // get this far, and the range test drops identifiers outside the design.
            const int position = LOWORD(wParam) - ControlId(0);
            if (position >= 0 && position < static_cast<int>(PreviewFormDesign().size()))
                preview_.Click(position);
        }
        return 0;
    // The slider moved by the mouse or the wheel; its keys come through its subclass.
    case WM_HSCROLL:
        // TB_ENDTRACK only tells that a movement is over, and its position has been reported
        // already. The position is read from the slider because wParam carries it for the thumb's
        // codes alone.
        if (reinterpret_cast<HWND>(lParam) == slider_ && LOWORD(wParam) != TB_ENDTRACK)
            preview_.SliderMoved(static_cast<int>(::SendMessageW(slider_, TBM_GETPOS, 0, 0)));
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.hwndItem == picture_)
            DrawPicture(item);
        return TRUE;
    }
    case WM_TIMER:
        // A timer repeats until it is killed. It is killed before Idle(), so that Idle() can call
        // RunWhenIdle() for the next piece; killing it afterwards would cancel that request.
        if (wParam == kIdleTimer) {
            ::KillTimer(window, kIdleTimer);
            preview_.Idle();
        }
        return 0;
    case WM_CLOSE:
        // Returning 0 keeps DefWindowProcW from destroying the window; the form decides what
        // closing means.
        preview_.Dismiss();
        return 0;
    case WM_ACTIVATE:
        // DefWindowProcW would put the focus on the window itself, so the message stops here.
        KeepFocus(window, wParam, focus_);
        return 0;
    case WM_NCDESTROY:
        // The window's last message: from here on the handle is invalid, and clearing it keeps
        // DestroyWindows from using it.
        window_ = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT PreviewWindow::AnswerInSlider(HWND slider, UINT message, WPARAM wParam, LPARAM lParam) {
    form::SliderKey key{};
    // These keys never reach the slider, so it doesn't move by its own steps; the form learns of
    // the key and can set the position itself. Other keys go on as usual.
    if (message == WM_KEYDOWN && SliderKeyOf(wParam, key)) {
        preview_.SliderKeyPressed(key);
        return 0;
    }
    // The subclass must be removed before the slider is gone; the message still goes on to the
    // slider's own procedure below.
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(slider, SliderProcedure, kSliderSubclass);
    return ::DefSubclassProc(slider, message, wParam, lParam);
}

} // namespace kestrova::ui::win32
