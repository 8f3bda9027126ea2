// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/choosers.h"
#include "form/common_dialog.h"
#include "form/end_countdown.h"
#include "form/main_view.h"
#include "form/preview_form.h"
#include "form/run_caption.h"
#include "form/vob_files_form.h"
#include "pipeline/conversion.h"
#include "pipeline/job_settings.h"
#include "services/exec_cmd.h"
#include "settings/form_window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::form {

// The key under which the settings keep the VOB selection, beside the controls' own.
inline constexpr const char* kVobSelectionKey = "VOBSelection";

// The VOB folder's label with the count of files chosen: "VOB Files Folder – 4 files chosen".
[[nodiscard]] std::string VobFolderCaption(const std::string& selection);

// What the main form reaches outside itself. The program passes the real ones; tests pass
// their own, so that no dialog waits for a person, no machine sleeps and no settings file is
// written beside the test program.
struct MainFormServices {
    // The restore when the window opens and the store when it closes.
    std::function<void(FormWindow&)> Form_Load;
    std::function<void(FormWindow&)> Form_Unload;
    FolderChooser BrowseFolder;
    FileChooser ChooseFile;
    std::function<void(kestrova::EndAction)> EndAction;
    // The clock of the run's elapsed time and of the countdown before the end action.
    SteadyClock Now;
    // Keeps the machine awake while a run's tools work (ConversionServices::StayAwake).
    std::function<std::shared_ptr<void>(const std::string& why)> StayAwake = nullptr;
};

// The main window's rules, apart from any toolkit: its handlers, the attention colour, the
// job's values as the run reads them, the settings walk's view of the controls, the VOB
// selection and the VOB file picker's life. The controls, which the view holds, are the only
// store of the job's other values: each is read from the view when it is needed.
class MainForm : public FormWindow, public JobSource {
public:
    MainForm(MainView& view, MainFormServices services);
    ~MainForm() override;
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // What the user did, as the view reports it.
    void Click(int control);          // a button
    void CharacterInput(int control); // a key or committed text that delivers a character
    void TextEdited(int control);     // a box's text changed by the user (typing, pasting)
    void OptionChosen(int control);   // an option button chosen, also the one already selected
    // Enter, with the focus on control: it presses a button that has the focus, and no other.
    void EnterPressed(int control);
    // The user asked the window to close (its close box, Alt+F4): true when the view is to
    // close it. While a run goes on the user is asked first; Stop ends the running tool, with
    // everything it started, and the run, Cancel keeps the run and the window. Then the picker
    // closes and Form_Unload stores the settings.
    [[nodiscard]] bool CloseRequested();
    // The system asks whether the user's session may end: while a run goes on, the reason to
    // show the user, who decides; else nothing, and the session may end.
    [[nodiscard]] std::optional<std::string> SessionEndHeldBy() const;
    // The session ends, asked or not: the run and its tool end, the settings are stored.
    void SessionEnds();

    // The window's controls for the settings walk, in the window's own order, and after them
    // the VOB selection (kVobSelectionKey). Selecting an option button here raises its click,
    // as the user's choice would.
    std::string Name() const override;
    std::vector<ControlInfo> Controls() const override;
    std::string Text(int position) const override;
    void SetText(int position, const std::string& text) override;
    CheckValue CheckState(int position) const override;
    void SetCheckState(int position, CheckValue state) override;
    bool IsSelected(int position) const override;
    void SetSelected(int position, bool selected) override;

    // The job's values as the controls hold them now, each read from its control when asked.
    std::string Read(std::string JobSettings::*field) const override;
    CheckValue Read(CheckValue JobSettings::*field) const override;
    AudioType Read(AudioType JobSettings::*field) const override;
    EndAction Read(EndAction JobSettings::*field) const override;
    // All of them at once, each read once, for the check before a run.
    JobSettings Current() const;

    // The VOB selection, which the picker leaves, the settings keep, and the tool-tip of
    // txtVOBFolder and the count on its label show.
    const std::string& VobSelection() const { return vobSelection_; }
    void SetVobSelection(const std::string& selection);

    // Raised before the window is first shown, and when it closes.
    void Form_Load();
    void Form_Unload();

    void cmdStart_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdBrowseVOBFolder_Click();
    void cmdBrowseOutputFolder_Click();
    void cmdBrowseVirtualDubConfiguration_Click();
    void cmdPreview_Click();

    // Character input in the orange text boxes. The character itself passes on unchanged.
    void txtTitle_KeyPress();
    void txtTop_KeyPress();
    void txtBottom_KeyPress();
    void txtLeft_KeyPress();
    void txtRight_KeyPress();
    void txtStartOffset_KeyPress();
    void txtStopOffset_KeyPress();

    // An end option became selected, or the selected one was clicked.
    void OptionNothing_Click();
    void OptionSuspend_Click();
    void OptionHibernate_Click();

    // True while the named surface still shows the attention colour.
    bool HasAttention(const char* name) const;
    // The VOB file picker while it is open, else nullptr.
    VobFilesForm* OpenVobFilesForm() const;
    // The preview while it is open, else nullptr.
    PreviewForm* OpenPreviewForm() const;
    // The countdown before the end action while it is open, else nullptr.
    EndCountdown* OpenEndCountdown() const;
    bool Running() const { return conversion_.Running(); }
    // Ends the tool that the run waits for now, with every program it started, as a time
    // limit would; the run then goes on with its next step. For a close during a run.
    void StopRunningTool() { toolStop_.StopNow(); }
    // The question a close during a run asks.
    std::string StopQuestion() const;

private:
    class VobFolder;

    std::string BoxText(const char* name) const;
    static bool IsVobSelection(int position);
    void ShowNormalBackground(const char* name);
    void KeyPress(const char* procedure, const char* box);
    void EndOptionSelected(const char* procedure);
    void BrowseFolderInto(const char* procedure, const char* box, bool thenPickVobFiles);
    void ShowVobFilesForm();
    // The preview reads the title, the margins and the aspect boxes afresh.
    void ValuesChanged();
    // A text put into a box as typing it would: its key handler runs too.
    void TypeInto(const char* box, const std::string& text);
    void CountDownTo(kestrova::EndAction action);
    void StopRun();
    void CloseWindow();

    MainView& view_;
    MainFormServices services_;
    CommonDialog1 CommonDialog1_;
    RunCaption caption_;
    ToolStop toolStop_;
    Stage stage_ = Stage::Demultiplexing; // of the run going on
    Conversion conversion_;
    std::vector<bool> attention_; // by position
    std::string vobSelection_;
    std::unique_ptr<VobFolderField> vobFolder_; // txtVOBFolder as the picker sees it
    std::unique_ptr<VobFilesForm> vobFilesForm_;
    std::unique_ptr<PreviewForm> previewForm_;
    std::unique_ptr<EndCountdown> endCountdown_;
};

} // namespace kestrova::form
