// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/main_form.h"

#include "form/check_report.h"
#include "form/job_check.h"
#include "form/main_form_design.h"
#include "platform/file_system.h"
#include "settings/settings_commands.h"
#include "support/module_names.h"
#include "support/procedure.h"

#include <optional>

namespace kestrova::form {

void MainForm::Form_Load() {
    services_.Form_Load(*this);
}

void MainForm::Form_Unload() {
    services_.Form_Unload(*this);
}

// The job is checked first; a run that the check stops shows its box and starts nothing. A
// Start during a run does nothing, as the run itself would, without a box over the run.
void MainForm::cmdStart_Click() {
    if (conversion_.Running())
        return;
    // Someone who starts a run is at the machine: an end action still counting down is off.
    if (EndCountdown* countdown = OpenEndCountdown())
        countdown->cmdCancel_Click();
    bool starts = false;
    Procedure proc(kMainFormModule, "cmdStart_Click");
    proc.Run([&] {
        proc([&] {
            const std::optional<CheckReport> report = ReportOf(CheckJob(Current()));
            starts = !report || StartsAfter(*report, view_.ShowCheckReport(*report));
        });
    });
    if (starts)
        conversion_.Run();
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

void MainForm::BrowseFolderInto(const char* procedure, const char* box, bool thenPickVobFiles) {
    Procedure proc(kMainFormModule, procedure);
    proc.Run([&] {
        std::string folder;
        // The dialog belongs to the window, which takes no input meanwhile: no run starts and
        // the window does not close while this handler waits for the dialog.
        proc([&] { folder = services_.BrowseFolder(BoxText(box), view_.Handle(), ""); });
        if (proc.If([&] { return !folder.empty(); })) {
            proc([&] { SetText(MainFormPosition(box), folder); });
            // The picker has no protocol of its own and no protocol procedure calls it: it
            // opens once this handler has returned, so that its failures end at the event
            // boundary.
            if (thenPickVobFiles)
                proc([&] { view_.Later([this] { ShowVobFilesForm(); }); });
        }
    });
}

// Modeless and without an owner: the handler returns at once. A picker still open from an
// earlier browse keeps its list; otherwise a new one loads, which empties the selection.
void MainForm::ShowVobFilesForm() {
    if (!OpenVobFilesForm()) {
        vobFilesForm_.reset();
        vobFilesForm_ = std::make_unique<VobFilesForm>(
            *vobFolder_, [this](VobFilesForm& picker) { return view_.NewVobFilesView(picker); });
    }
    vobFilesForm_->Show();
}

// The preview has no protocol of its own: its failures end at the event boundary. Modeless:
// the handler returns at once, the title being read while the window is idle. A preview still
// open comes to the front as it is.
void MainForm::cmdPreview_Click() {
    if (!OpenPreviewForm()) {
        previewForm_.reset();
        previewForm_ = std::make_unique<PreviewForm>(
            *this, [this](const char* box, const std::string& text) { TypeInto(box, text); },
            [this](PreviewForm& preview) { return view_.NewPreviewView(preview); },
            platform::NativePathStyle());
    }
    previewForm_->Show();
}

void MainForm::cmdBrowseVirtualDubConfiguration_Click() {
    Procedure proc(kMainFormModule, "cmdBrowseVirtualDubConfiguration_Click");
    proc.Run([&] {
        proc([&] { CommonDialog1_.FileName = BoxText("txtVirtualDubConfiguration"); });
        proc([&] {
            CommonDialog1_.Filter = "VirtualDub configurations (*.vcf)|*.vcf|All files (*.*)|*.*";
        });
        proc([&] { CommonDialog1_.ShowOpen(); });
        if (proc.If([&] { return platform::FileExists(CommonDialog1_.FileName); }))
            proc([&] {
                view_.SetText(MainFormPosition("txtVirtualDubConfiguration"),
                              CommonDialog1_.FileName);
            });
    });
}

void MainForm::ShowNormalBackground(const char* name) {
    const int position = MainFormPosition(name);
    view_.SetBackground(position, Background::Normal);
    attention_.at(static_cast<size_t>(position)) = false;
}

void MainForm::KeyPress(const char* procedure, const char* box) {
    Procedure proc(kMainFormModule, procedure);
    proc.Run([&] { proc([&] { ShowNormalBackground(box); }); });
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
    Procedure proc(kMainFormModule, procedure);
    proc.Run([&] {
        proc([&] { ShowNormalBackground("frmEndOptions"); });
        proc([&] { ShowNormalBackground("OptionHibernate"); });
        proc([&] { ShowNormalBackground("OptionSuspend"); });
        proc([&] { ShowNormalBackground("OptionNothing"); });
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

} // namespace kestrova::form
