// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/vob_files_view.h"

#include <functional>
#include <memory>
#include <string>

namespace kestrova::form {

// The main window's VOB folder field as the picker uses it: its text names the folder, and
// the VOB selection the picker leaves goes to the main form, which shows it.
class VobFolderField {
public:
    virtual ~VobFolderField() = default;
    virtual std::string Folder() const = 0;
    virtual std::string Selection() const = 0;
    virtual void SetSelection(const std::string& selection) = 0;
};

// The VOB file picker: lists the VOB files of the folder named in the VOB folder field, each
// with a tick box, and on OK leaves the ";"-joined names of the ticked ones as the VOB
// selection. Creating it is loading it, which empties the selection; Cancel, Escape and the
// close box give back the selection it had before. It has no error protocol: its failures end
// at the event boundary.
class VobFilesForm {
public:
    using ViewMaker = std::function<std::unique_ptr<VobFilesView>(VobFilesForm&)>;

    VobFilesForm(VobFolderField& txtVOBFolder, const ViewMaker& makeView);

    void Show();
    // True from Show until OK or Cancel closes the picker; a closed picker is not shown
    // again.
    bool IsOpen() const { return open_; }

    // What the user did, as the view reports it: a click on the button at position in
    // VobFilesFormDesign(), or Escape or the close box, which press the cancel button.
    void Click(int control);
    void Dismiss();

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    void Close();

    VobFolderField& txtVOBFolder_;
    std::string selectionBefore_; // as the picker found it when it loaded
    std::unique_ptr<VobFilesView> view_;
    bool open_ = false;
};

} // namespace kestrova::form
