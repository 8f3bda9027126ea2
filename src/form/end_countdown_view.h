// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace kestrova::form {

// What the countdown before the end action asks of a toolkit's window: a label and two
// buttons made from EndCountdownDesign(), and the window itself. None of these calls raises
// an event of the countdown. The view tells the countdown of a click on the "now" button
// (cmdNow_Click), of "Cancel", Escape or the close box (cmdCancel_Click), and, while it is
// shown, several times a second of the time passing (Tick).
class EndCountdownView {
public:
    virtual ~EndCountdownView() = default;

    // The text of the control at position in EndCountdownDesign().
    virtual void SetText(int control, const std::string& text) = 0;
    // Shows the window modeless and without an owner, in front, with the "now" button focused.
    virtual void Show() = 0;
    // Hides the window; Tick is not called any more.
    virtual void Close() = 0;
};

} // namespace kestrova::form
