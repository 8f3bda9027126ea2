// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/win32/main_window.h"

#include "form/check_states.h"
#include "form/event_boundary.h"
#include "form/focus_order.h"
#include "form/main_form_design.h"
#include "platform/win32/wide_text.h"
#include "support/error_info.h"
#include "ui/win32/check_report_box.h"
#include "ui/win32/control_creation.h"
#include "ui/win32/design_places.h"
#include "ui/win32/end_countdown_window.h"
#include "ui/win32/event_answer.h"
#include "ui/win32/focus_keeping.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/preview_window.h"
#include "ui/win32/resources.h"
#include "ui/win32/vob_files_window.h"
#include "ui/win32/window_text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>

#include <commctrl.h>
#include <imm.h>

namespace kestrova::ui::win32 {
namespace {

using form::ControlDesign;
using form::Design;
using form::MainFormDesign;
using platform::win32::Wide;

constexpr wchar_t kClassName[] = L"KestrovaMainForm";
constexpr UINT kRunLater = WM_APP + 1;
constexpr UINT_PTR kBoxSubclass = 1;
// The answer of the question's Stop button, apart from the common buttons' IDOK to IDCLOSE.
constexpr int kStopAnswer = 100;

constexpr COLORREF kAttention =
    RGB(form::kAttentionColour.red, form::kAttentionColour.green, form::kAttentionColour.blue);

constexpr form::CheckStates<WPARAM> kCheckStates = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};

const ControlDesign& DesignAt(int position) {
    return MainFormDesign()[static_cast<size_t>(position)];
}

HICON ApplicationIcon(int sizeMetric) {
    const int side = ::GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                           MAKEINTRESOURCEW(KESTROVA_APPLICATION_ICON), IMAGE_ICON,
                                           side, side, LR_SHARED));
}

void RegisterWindowClass() {
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProcedure<MainWindow>;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hIcon = ApplicationIcon(SM_CXICON);
        windowClass.hIconSm = ApplicationIcon(SM_CXSMICON);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    if (registered == 0)
        throw std::runtime_error("could not register the main window's class");
}

// A tool of the tool-tip control per control. A frame lets the pointer through to the window
// beneath, so its tool is its box in the window's client area.
TTTOOLINFOW ToolInfo(HWND window, HWND control, int position, const RECT& place) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = window;
    if (DesignAt(position).kind == Design::Frame) {
        info.uFlags = TTF_SUBCLASS;
        info.uId = static_cast<UINT_PTR>(position);
        info.rect = place;
    } else {
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.uId = reinterpret_cast<UINT_PTR>(control);
    }
    return info;
}

// Character input reaches a text box as WM_CHAR, as a character of an input method's that
// comes on its own (WM_IME_CHAR), or as the text an input method commits; arrows, Delete and
// pasting with Shift+Insert deliver none.
bool DeliversCharacter(UINT message, LPARAM lParam) {
    return message == WM_CHAR || message == WM_IME_CHAR ||
           (message == WM_IME_COMPOSITION && (lParam & GCS_RESULTSTR) != 0);
}

// Enter and Escape would otherwise stop at the window's dialog keys; in a text box they are
// characters like any other.
bool IsEnterOrEscape(LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    return message != nullptr && message->message == WM_KEYDOWN &&
           (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE);
}

} // namespace

MainWindow::MainWindow(form::MainFormServices services) {
    INITCOMMONCONTROLSEX classes{sizeof classes,
                                 ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&classes);
    RegisterWindowClass();
    attentionBrush_ = ::CreateSolidBrush(kAttention);
    folderPicture_ = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                       MAKEINTRESOURCEW(KESTROVA_FOLDER_PICTURE),
                                                       IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    window_ = ::CreateWindowExW(0, kClassName, Wide(form::kMainFormCaption).c_str(),
                                WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    // A constructor that fails runs no destructor: the window made so far, which points at
    // this object, goes with it.
    try {
        if (window_ == nullptr)
            throw std::runtime_error("could not create the main window");
        dpi_ = DpiOf(window_);
        SetClientSize(window_, form::kMainFormWidth, form::kMainFormHeight, dpi_);
        CreateControls();
        focus_ = Control(form::FocusOrder(MainFormDesign()).front());
        form_ = std::make_unique<form::MainForm>(*this, std::move(services));
    } catch (...) {
        Release();
        throw;
    }
}

MainWindow::~MainWindow() {
    Release();
}

void MainWindow::Release() {
    // The form closes its picker and may still ask the view for something while it goes.
    form_.reset();
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    ::DeleteObject(attentionBrush_);
    ::DeleteObject(folderPicture_);
}

void MainWindow::CreateControls() {
    const size_t count = MainFormDesign().size();
    controls_.assign(count, nullptr);
    places_.assign(count, RECT{});
    backgrounds_.assign(count, form::Background::Normal);
    toolTips_.assign(count, "");
    std::vector<const char*> groupsStarted;
    for (const ControlDesign* design : InCreationOrder(MainFormDesign())) {
        const int position = form::MainFormPosition(design->name);
        const size_t at = static_cast<size_t>(position);
        DWORD extraStyle = 0;
        // Each container's option buttons are one group, begun by the first of them.
        if (design->kind == Design::OptionButton) {
            if (std::find(groupsStarted.begin(), groupsStarted.end(), design->container) ==
                groupsStarted.end()) {
                extraStyle |= WS_GROUP;
                groupsStarted.push_back(design->container);
            }
        }
        places_[at] = PlaceInWindow(MainFormDesign(), *design, dpi_);
        HWND control =
            CreateControl(window_, *design, places_[at], ControlId(position), extraStyle);
        controls_[at] = control;
        switch (design->kind) {
        case Design::TextBox:
        case Design::RightAlignedTextBox:
            ::SetWindowSubclass(control, BoxProcedure, kBoxSubclass,
                                reinterpret_cast<DWORD_PTR>(this));
            break;
        case Design::PictureButton:
            ::SendMessageW(control, BM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(folderPicture_));
            break;
        default:
            break;
        }
    }
}

// Made when the pointer first moves over the window, which is the first time one can show:
// a tool per control costs the start a round trip each.
void MainWindow::AddToolTips() {
    toolTipWindow_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                       WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                                       nullptr, ::GetModuleHandleW(nullptr), nullptr);
    for (int position = 0; position < static_cast<int>(controls_.size()); ++position)
        if (controls_[static_cast<size_t>(position)] != nullptr)
            UpdateToolTip(position, TTM_ADDTOOLW);
}

void MainWindow::UpdateToolTip(int position, UINT message) {
    if (toolTipWindow_ == nullptr)
        return; // its tool takes the text when it is added
    const size_t at = static_cast<size_t>(position);
    std::wstring wide = Wide(toolTips_[at]);
    TTTOOLINFOW info = ToolInfo(window_, controls_[at], position, places_[at]);
    info.lpszText = wide.data();
    ::SendMessageW(toolTipWindow_, message, 0, reinterpret_cast<LPARAM>(&info));
}

HWND MainWindow::Control(int position) const {
    return controls_.at(static_cast<size_t>(position));
}

HWND MainWindow::Existing(int position) const {
    HWND control = Control(position);
    if (control == nullptr)
        throw std::invalid_argument("the file dialog is no control");
    return control;
}

int MainWindow::PositionOf(HWND control) const {
    const int position = ::GetDlgCtrlID(control) - ControlId(0);
    if (position < 0 || position >= static_cast<int>(controls_.size()) ||
        controls_[static_cast<size_t>(position)] != control)
        return -1;
    return position;
}

void MainWindow::Show(int how) {
    ::ShowWindow(window_, how);
    ::UpdateWindow(window_);
}

std::string MainWindow::Text(int control) const {
    return TextOf(Existing(control));
}

void MainWindow::SetText(int control, const std::string& text) {
    settingText_ = true;
    try {
        SetTextOf(Existing(control), text);
    } catch (...) {
        settingText_ = false;
        throw;
    }
    settingText_ = false;
}

CheckValue MainWindow::CheckState(int control) const {
    return form::CheckValueOf(
        kCheckStates, static_cast<WPARAM>(::SendMessageW(Existing(control), BM_GETCHECK, 0, 0)));
}

void MainWindow::SetCheckState(int control, CheckValue state) {
    ::SendMessageW(Existing(control), BM_SETCHECK, form::ToolkitCheckState(kCheckStates, state), 0);
}

bool MainWindow::IsSelected(int control) const {
    return ::SendMessageW(Existing(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetSelected(int control, bool selected) {
    ::SendMessageW(Existing(control), BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
}

void MainWindow::SetToolTip(int control, const std::string& text) {
    Existing(control);
    toolTips_[static_cast<size_t>(control)] = text;
    UpdateToolTip(control, TTM_UPDATETIPTEXTW);
}

void MainWindow::SetBackground(int control, form::Background background) {
    HWND surface = Existing(control);
    backgrounds_[static_cast<size_t>(control)] = background;
    // A frame's ground is the window's, painted beneath it and the controls it holds.
    if (DesignAt(control).kind == Design::Frame)
        ::RedrawWindow(window_, &places_[static_cast<size_t>(control)], nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    else
        ::InvalidateRect(surface, nullptr, TRUE);
}

// Straight to the system's own handling: the caption changes once a second during a run, and
// each message to the window also passes the tool-tips' hooks on it, which under Wine each
// ask Wine's server.
void MainWindow::SetCaption(const std::string& caption) {
    const std::wstring text = platform::win32::Wide(caption);
    ::DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void MainWindow::SetTaskbarProgress(const form::TaskbarProgress& progress) {
    taskbarButton_.Show(window_, progress);
}

form::WindowHandle MainWindow::Handle() const {
    return reinterpret_cast<form::WindowHandle>(window_);
}

bool MainWindow::ShowCheckReport(const form::CheckReport& report) {
    return ShowCheckReportBox(window_, report);
}

// A task dialog, which unlike the message box can name its own buttons: Stop, then Cancel.
bool MainWindow::ConfirmStop(const std::string& question) {
    const std::wstring title = Wide(form::kMainFormCaption);
    const std::wstring text = Wide(question);
    const TASKDIALOG_BUTTON buttons[] = {{kStopAnswer, L"Stop"}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = window_;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = text.c_str();
    config.cButtons = static_cast<UINT>(std::size(buttons));
    config.pButtons = buttons;
    config.nDefaultButton = IDCANCEL;
    int pressed = IDCANCEL;
    const HRESULT shown = ::TaskDialogIndirect(&config, &pressed, nullptr, nullptr);
    if (FAILED(shown))
        throw Failure(static_cast<int32_t>(shown), "The question could not be shown");
    return pressed == kStopAnswer;
}

bool MainWindow::HandleEventsUntil(const std::vector<platform::WaitHandle>& handles,
                                   platform::WaitClock::time_point until) {
    return HandleMessagesUntil(handles, until);
}

void MainWindow::Later(std::function<void()> action) {
    later_.push_back(std::move(action));
    ::PostMessageW(window_, kRunLater, 0, 0);
}

std::unique_ptr<form::PreviewView> MainWindow::NewPreviewView(form::PreviewForm& preview) {
    return std::make_unique<PreviewWindow>(preview);
}

std::unique_ptr<form::VobFilesView> MainWindow::NewVobFilesView(form::VobFilesForm& picker) {
    return std::make_unique<VobFilesWindow>(picker);
}

std::unique_ptr<form::EndCountdownView>
MainWindow::NewEndCountdownView(form::EndCountdown& countdown) {
    return std::make_unique<EndCountdownWindow>(countdown);
}

void MainWindow::Command(int position) {
    switch (DesignAt(position).kind) {
    case Design::Button:
    case Design::PictureButton:
        form_->Click(position);
        break;
    // A click, the space bar or an arrow key; never a button checked by code.
    case Design::OptionButton:
        form_->OptionChosen(position);
        break;
    // A three-state box changes nothing of itself when clicked.
    case Design::CheckBox:
        SetCheckState(position, form::CheckValueAfterClick(CheckState(position)));
        break;
    default:
        break;
    }
}

LRESULT MainWindow::ControlColour(HWND control, HDC dc, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
    const int position = PositionOf(control);
    if (position < 0 || backgrounds_[static_cast<size_t>(position)] != form::Background::Attention)
        return ::DefWindowProcW(window_, message, wParam, lParam);
    ::SetBkColor(dc, kAttention);
    ::SetTextColor(dc,
                   ::GetSysColor(message == WM_CTLCOLOREDIT ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    return reinterpret_cast<LRESULT>(attentionBrush_);
}

void MainWindow::EraseBackground(HDC dc) const {
    RECT client;
    ::GetClientRect(window_, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    for (size_t at = 0; at < controls_.size(); ++at)
        if (MainFormDesign()[at].kind == Design::Frame &&
            backgrounds_[at] == form::Background::Attention)
            ::FillRect(dc, &places_[at], attentionBrush_);
}

// The form asks during a run, stores the settings and closes the picker; then the window
// goes. A run that was stopped ends with its tool, after which the message loop finds the
// window gone. A close that fails half-way keeps the window of a run that goes on.
void MainWindow::Close() {
    bool closes = !form_->Running();
    form::AtEventBoundary([&] { closes = form_->CloseRequested(); });
    if (closes)
        ::DestroyWindow(window_);
}

// Windows asks before the session ends: during a run it is told why the window holds it up,
// and asks the user, who may end it anyway.
LRESULT MainWindow::SessionMayEnd() {
    const std::optional<std::string> reason = form_->SessionEndHeldBy();
    if (!reason) {
        ::ShutdownBlockReasonDestroy(window_);
        return TRUE;
    }
    ::ShutdownBlockReasonCreate(window_, Wide(*reason).c_str());
    return FALSE;
}

// Windows ends the session once this returns: the run and its tool end, the settings are
// stored as at a close.
void MainWindow::SessionEnds() {
    form::AtEventBoundary([&] { form_->SessionEnds(); });
    ::DestroyWindow(window_);
}

LRESULT MainWindow::Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        // The dialog keys send Enter as IDOK, from no control: the window has no default
        // button.
        if (LOWORD(wParam) == IDOK && lParam == 0) {
            if (const int focused = PositionOf(::GetFocus()); focused >= 0)
                form_->EnterPressed(focused);
            return 0;
        }
        const int position = PositionOf(reinterpret_cast<HWND>(lParam));
        if (position >= 0 && HIWORD(wParam) == BN_CLICKED)
            Command(position);
        // A box's text changed, by the user unless it is the view setting it.
        if (position >= 0 && HIWORD(wParam) == EN_CHANGE && !settingText_)
            form_->TextEdited(position);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ControlColour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message,
                             wParam, lParam);
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_ACTIVATE:
        KeepFocus(window, wParam, focus_);
        return 0;
    // Asked before a control or the window itself sees the pointer's move, so that the tools,
    // which watch those moves, see this one.
    case WM_SETCURSOR:
        if (toolTipWindow_ == nullptr && HIWORD(lParam) == WM_MOUSEMOVE)
            AddToolTips();
        break;
    case WM_NEXTDLGCTL:
        MoveFocus(window, wParam, lParam);
        return 0;
    case kRunLater:
        if (!later_.empty()) {
            std::function<void()> action = std::move(later_.front());
            later_.pop_front();
            action();
        }
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        return SessionMayEnd();
    case WM_ENDSESSION:
        if (wParam != FALSE)
            SessionEnds();
        return 0;
    case WM_NCDESTROY:
        window_ = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::AnswerInBox(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (DeliversCharacter(message, lParam)) {
        const int position = PositionOf(box);
        if (position >= 0)
            form_->CharacterInput(position);
    } else if (message == WM_GETDLGCODE && IsEnterOrEscape(lParam)) {
        return ::DefSubclassProc(box, message, wParam, lParam) | DLGC_WANTMESSAGE;
    } else if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(box, BoxProcedure, kBoxSubclass);
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR window) {
    return AnswerAtBoundary(
        [&] {
            return reinterpret_cast<MainWindow*>(window)->AnswerInBox(box, message, wParam, lParam);
        },
        [&] { return ::DefSubclassProc(box, message, wParam, lParam); });
}

} // namespace kestrova::ui::win32
