// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace kestrova::form {

// What the VOB file picker asks of a toolkit's window: a list with a tick box on every item
// and the window itself. None of these calls raises an event of the picker; the view tells
// the picker of a click on a button (VobFilesForm::Click) and of Escape or the close box
// (VobFilesForm::Dismiss), and leaves what each means to the picker.
class VobFilesView {
public:
    virtual ~VobFilesView() = default;

    // Adds an unticked item at the end of the list.
    virtual void AddItem(const std::string& name) = 0;
    virtual int ItemCount() const = 0;
    virtual std::string ItemText(int index) const = 0;
    virtual bool Ticked(int index) const = 0;

    // Shows the window modeless and without an owner, in front, with the list focused.
    virtual void Show() = 0;
    // Hides the window.
    virtual void Hide() = 0;
};

} // namespace kestrova::form
