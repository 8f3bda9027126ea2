// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/vob_files_form.h"

#include "form/main_form_design.h"
#include "pipeline/vob_listing.h"

#include <string_view>
#include <vector>

namespace kestrova::form {
namespace {

// Fills a tick list from the folder field and writes the user's choice back into that same field.
// The constructor makes the view, loads the list and empties the field's selection, keeping the
// old one for Cancel. Button clicks arrive as positions and are matched to handlers by control
// name; OK and Cancel both set the selection before they hide the window.
struct NamedHandler {
    const char* control;
    void (VobFilesForm::*handler)();
};

constexpr NamedHandler kClickHandlers[] = {
    {"cmdOK", &VobFilesForm::cmdOK_Click},
    {"cmdCancel", &VobFilesForm::cmdCancel_Click},
};

} // namespace

// makeView gets the picker while it is still being built, before the list is loaded.
VobFilesForm::VobFilesForm(VobFolderField& txtVOBFolder, const ViewMaker& makeView)
    : txtVOBFolder_(txtVOBFolder), view_(makeView(*this)) {
    Form_Load();
}

void VobFilesForm::Form_Load() {
    for (const std::string& name : VobFileNames(txtVOBFolder_.Folder()))
        view_->AddItem(name);
    // Saved before it is emptied, and after the listing, so that a listing that throws leaves the
    // selection as it was.
    selectionBefore_ = txtVOBFolder_.Selection();
    txtVOBFolder_.SetSelection("");
}

void VobFilesForm::Show() {
    open_ = true;
    view_->Show();
}

void VobFilesForm::Click(int control) {
    // control must be a valid position in the design; a control without an entry in kClickHandlers
    // does nothing.
    const std::string_view name = VobFilesFormDesign()[static_cast<size_t>(control)].name;
    for (const NamedHandler& entry : kClickHandlers)
        if (name == entry.control)
            (this->*entry.handler)();
}

void VobFilesForm::Dismiss() {
    // Goes through Click, so Escape takes the same path as the cancel button.
    if (const std::optional<int> cancel = CancelButton(VobFilesFormDesign()))
        Click(*cancel);
}

void VobFilesForm::cmdOK_Click() {
    std::vector<std::string> ticked;
    for (int i = 0; i < view_->ItemCount(); ++i)
        if (view_->Ticked(i))
            ticked.push_back(view_->ItemText(i));
    txtVOBFolder_.SetSelection(VobSelection(ticked));
    Close();
}

void VobFilesForm::cmdCancel_Click() {
    txtVOBFolder_.SetSelection(selectionBefore_);
    Close();
}

void VobFilesForm::Close() {
    open_ = false;
    view_->Hide();
}

} // namespace kestrova::form
