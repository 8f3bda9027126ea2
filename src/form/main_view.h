// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/check_report.h"
#include "form/choosers.h"
#include "platform/wait.h"
#include "support/check_value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrova::form {

class PreviewForm;
class PreviewView;
class EndCountdown;
class EndCountdownView;
class VobFilesForm;
class VobFilesView;

// The two backgrounds a surface can show: the desktop's normal colour for its kind of
// control, or the attention colour.
enum class Background { Normal, Attention };

// The light orange of the attention colour.
struct Rgb {
    int red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kAttentionColour{255, 192, 128};

// The whole run's share done, as the window's taskbar button (on Linux its launcher entry)
// shows it: nothing outside a run, the share while one goes on, in red once a stage has gone
// wrong, which stays after the run until the next one.
struct TaskbarProgress {
    enum class State { None, Normal, Failed };
    State state = State::None;
    double done = 0; // from 0 to 1
    friend bool operator==(const TaskbarProgress&, const TaskbarProgress&) = default;
};

// What the main form asks of a toolkit's window. Controls are named by their position in
// MainFormDesign(). The view only carries out what it is told: none of these calls raises an
// event of the form. The view in turn tells the form what the user did (MainForm's Click,
// CharacterInput, TextEdited, OptionChosen and Unload). What the window starts with beyond its
// controls' kinds, captions and places (selected options, tool-tips, colours) the form sets.
class MainView {
public:
    virtual ~MainView() = default;

    // A text box's text; and a new one, or a label's caption.
    virtual std::string Text(int control) const = 0;
    virtual void SetText(int control, const std::string& text) = 0;
    virtual CheckValue CheckState(int control) const = 0;
    // Through ToolkitCheckState, which refuses every value but 0, 1 and 2.
    virtual void SetCheckState(int control, CheckValue state) = 0;
    virtual bool IsSelected(int control) const = 0;
    // Sets this option button's tick and no other; the form clears the rest of its group.
    virtual void SetSelected(int control, bool selected) = 0;
    virtual void SetToolTip(int control, const std::string& text) = 0;
    virtual void SetBackground(int control, Background background) = 0;

    // The main window's caption.
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetTaskbarProgress(const TaskbarProgress& progress) = 0;
    // The window as the toolkit knows it, for the dialogs that the form makes it the owner of.
    virtual WindowHandle Handle() const = 0;

    // Shows the check's box over the main window, which takes no input meanwhile, and waits
    // for its answer: true for Yes in a box that asks, false for every other answer.
    virtual bool ShowCheckReport(const CheckReport& report) = 0;

    // Shows question in a box of the main window with the buttons Stop and Cancel, Cancel
    // the default and the answer to Escape and to the box's close button; true when the user
    // chose Stop.
    virtual bool ConfirmStop(const std::string& question) = 0;

    // Handles the events waiting for the program's windows, then those that arrive, until one
    // of handles is ready or the time has come; the thread sleeps while nothing happens. For
    // the wait for a tool, whose end, output and messages the handles tell. False when it ended
    // at its time with no handle ready; true when one may be.
    virtual bool HandleEventsUntil(const std::vector<platform::WaitHandle>& handles,
                                   platform::WaitClock::time_point until) = 0;
    // Runs action once the handler that is running now has returned.
    virtual void Later(std::function<void()> action) = 0;

    // A new, hidden VOB file picker window that tells form what the user does in it.
    virtual std::unique_ptr<VobFilesView> NewVobFilesView(VobFilesForm& form) = 0;
    // A new, hidden preview window that tells form what the user does in it.
    virtual std::unique_ptr<PreviewView> NewPreviewView(PreviewForm& form) = 0;
    // A new, hidden countdown window before the end action, that tells countdown what the
    // user does in it and of the time passing.
    virtual std::unique_ptr<EndCountdownView> NewEndCountdownView(EndCountdown& countdown) = 0;
};

} // namespace kestrova::form
