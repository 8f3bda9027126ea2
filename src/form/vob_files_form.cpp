#include "form/vob_files_form.h"

#include "pipeline/vob_listing.h"

#include <vector>

namespace kestrova::form {

VobFilesForm::VobFilesForm(VobFolderField& txtVOBFolder, const ViewMaker& makeView)
    : txtVOBFolder_(txtVOBFolder), view_(makeView(*this)) {
    Form_Load();
}

void VobFilesForm::Form_Load() {
    for (const std::string& name : VobFileNames(txtVOBFolder_.Folder()))
        view_->AddItem(name);
    txtVOBFolder_.SetSelection("");
}

void VobFilesForm::Show() {
    open_ = true;
    view_->Show();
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
    Close();
}

void VobFilesForm::Close() {
    open_ = false;
    view_->Hide();
}

} // namespace kestrova::form
