/*
 * Answers the events of the main window. A handler either passes its event on to the services, the
 * conversion or a settings command, or runs its own steps inside a Procedure that is given
 * "MainForm" and the handler's name. Handlers that differ only in a control's name share one
 * helper. Browsing for the VOB folder has a second half: the picker is opened from the event loop,
 * outside that Procedure, and reads the folder from the text box written just before.
 */
#include "ui/main_form.h"

#include "platform/file_system.h"
#include "settings/settings_commands.h"
#include "support/procedure.h"
#include "ui/background.h"
#include "ui/vob_files_form.h"

#include <QLineEdit>
#include <QTimer>

namespace kestrova::ui {

void MainForm::Form_Load() {
    services_.Form_Load(*this);
}

void MainForm::Form_Unload() {
    services_.Form_Unload(*this);
}

void MainForm::cmdStart_Click() {
    conversion_.cmdStart_Click();
}

void MainForm::cmdLoad_Click() {
    kestrova::cmdLoad_Click(*this, CommonDialog1_);
}

void MainForm::cmdSave_Click() {
    kestrova::cmdSave_Click(*this, CommonDialog1_);
}

void MainForm::cmdBrowseVOBFolder_Click() {
    BrowseFolderInto("cmdBrowseVOBFolder_Click", "txtVOBFolder", true);
}

void MainForm::cmdBrowseOutputFolder_Click() {
    BrowseFolderInto("cmdBrowseOutputFolder_Click", "txtOutputFolder", false);
}

// The caller passes its own name, so that the Procedure runs under the name of the event handler
// and not of this helper. An empty folder changes nothing: the box keeps its text and no picker
// opens.
void MainForm::BrowseFolderInto(const char* procedure, const char* box, bool thenPickVobFiles) {
    Procedure proc("MainForm", procedure);
    proc.Run([&] {
        std::string folder;
        proc([&] { folder = services_.BrowseFolder(BoxText(box), nullptr, ""); });
        if (proc.If([&] { return !folder.empty(); })) {
            // Must come before the picker is opened: a new picker takes its folder from this box
            // while it is constructed.
            proc([&] { Box(box).setText(QString::fromStdString(folder)); });
            // The picker has no protocol of its own and no protocol procedure calls it: it
            // opens once this handler has returned, so that its failures end at the event
            // boundary.
            if (thenPickVobFiles)
                proc([&] { QTimer::singleShot(0, this, [this] { ShowVobFilesForm(); }); });
        }
    });
}

// Modeless and without an owner: the handler returns at once. A picker still open from an
// earlier browse keeps its list; otherwise a new one loads, which empties the selection.
void MainForm::ShowVobFilesForm() {
    // The new picker is complete, with its list loaded, before the assignment destroys the one
    // held until then.
    if (!OpenVobFilesForm())
        vobFilesForm_ = std::make_unique<VobFilesForm>(Box("txtVOBFolder"));
    // For a picker that is already visible show() does nothing; the next two calls bring it to the
    // front.
    vobFilesForm_->show();
    vobFilesForm_->raise();
    vobFilesForm_->activateWindow();
}

void MainForm::cmdBrowseVirtualDubConfiguration_Click() {
    Procedure proc("MainForm", "cmdBrowseVirtualDubConfiguration_Click");
    proc.Run([&] {
        // CommonDialog1_ is the same object that loading and saving settings use, so name and
        // filter are set anew before it opens.
        proc([&] { CommonDialog1_.FileName = BoxText("txtVirtualDubConfiguration"); });
        proc([&] { CommonDialog1_.Filter = "*.vcf"; });
        proc([&] { CommonDialog1_.ShowOpen(); });
        // What ShowOpen returns is not looked at. Only a FileName that exists reaches the box;
        // otherwise the box keeps its text.
        if (proc.If([&] { return platform::FileExists(CommonDialog1_.FileName); }))
            proc([&] {
                Box("txtVirtualDubConfiguration")
                    .setText(QString::fromStdString(CommonDialog1_.FileName));
            });
    });
}

// Neither the key nor the text matters: a key press in the box is enough to end its highlighting.
void MainForm::KeyPress(const char* procedure, const char* box) {
    Procedure proc("MainForm", procedure);
    proc.Run([&] { proc([&] { ShowNormalBackground(Box(box)); }); });
}

void MainForm::txtTitle_KeyPress() {
    KeyPress("txtTitle_KeyPress", "txtTitle");
}
void MainForm::txtTop_KeyPress() {
    KeyPress("txtTop_KeyPress", "txtTop");
}
void MainForm::txtBottom_KeyPress() {
    KeyPress("txtBottom_KeyPress", "txtBottom");
}
void MainForm::txtLeft_KeyPress() {
    KeyPress("txtLeft_KeyPress", "txtLeft");
}
void MainForm::txtRight_KeyPress() {
    KeyPress("txtRight_KeyPress", "txtRight");
}
void MainForm::txtStartOffset_KeyPress() {
    KeyPress("txtStartOffset_KeyPress", "txtStartOffset");
}
void MainForm::txtStopOffset_KeyPress() {
    KeyPress("txtStopOffset_KeyPress", "txtStopOffset");
}

// Whichever option was chosen, the whole group turns normal.
void MainForm::EndOptionSelected(const char* procedure) {
    Procedure proc("MainForm", procedure);
    proc.Run([&] {
        proc([&] { ShowNormalBackground(*Widget("frmEndOptions")); });
        proc([&] { ShowNormalBackground(*Widget("OptionHibernate")); });
        proc([&] { ShowNormalBackground(*Widget("OptionSuspend")); });
        proc([&] { ShowNormalBackground(*Widget("OptionNothing")); });
    });
}

void MainForm::OptionNothing_Click() {
    EndOptionSelected("OptionNothing_Click");
}
void MainForm::OptionSuspend_Click() {
    EndOptionSelected("OptionSuspend_Click");
}
void MainForm::OptionHibernate_Click() {
    EndOptionSelected("OptionHibernate_Click");
}

} // namespace kestrova::ui
