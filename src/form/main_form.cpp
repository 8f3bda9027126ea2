// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/main_form.h"

#include "form/job_fields.h"
#include "form/main_form_design.h"
#include "form/option_group.h"
#include "pipeline/job_preparation.h"
#include "pipeline/vob_listing.h"
#include "services/exec_cmd.h"
#include "support/module_names.h"

#include <algorithm>
#include <utility>

namespace kestrova::form {
namespace {

using Handler = void (MainForm::*)();

struct NamedHandler {
    const char* control;
    Handler handler;
};

constexpr NamedHandler kClickHandlers[] = {
    {"cmdStart", &MainForm::cmdStart_Click},
    {"cmdLoad", &MainForm::cmdLoad_Click},
    {"cmdSave", &MainForm::cmdSave_Click},
    {"cmdBrowseVOBFolder", &MainForm::cmdBrowseVOBFolder_Click},
    {"cmdBrowseOutputFolder", &MainForm::cmdBrowseOutputFolder_Click},
    {"cmdBrowseVirtualDubConfiguration", &MainForm::cmdBrowseVirtualDubConfiguration_Click},
    {"cmdPreview", &MainForm::cmdPreview_Click},
};

constexpr NamedHandler kKeyHandlers[] = {
    {"txtTitle", &MainForm::txtTitle_KeyPress},
    {"txtTop", &MainForm::txtTop_KeyPress},
    {"txtBottom", &MainForm::txtBottom_KeyPress},
    {"txtLeft", &MainForm::txtLeft_KeyPress},
    {"txtRight", &MainForm::txtRight_KeyPress},
    {"txtStartOffset", &MainForm::txtStartOffset_KeyPress},
    {"txtStopOffset", &MainForm::txtStopOffset_KeyPress},
};

constexpr NamedHandler kOptionHandlers[] = {
    {"OptionNothing", &MainForm::OptionNothing_Click},
    {"OptionSuspend", &MainForm::OptionSuspend_Click},
    {"OptionHibernate", &MainForm::OptionHibernate_Click},
};

// Runs the handler of control, if the table has one.
template <size_t N> void Dispatch(MainForm& form, const NamedHandler (&handlers)[N], int control) {
    const std::string_view name = MainFormDesign()[static_cast<size_t>(control)].name;
    for (const NamedHandler& entry : handlers)
        if (name == entry.control)
            (form.*entry.handler)();
}

} // namespace

class MainForm::VobFolder : public VobFolderField {
public:
    explicit VobFolder(MainForm& form) : form_(form) {}
    std::string Folder() const override { return form_.BoxText("txtVOBFolder"); }
    std::string Selection() const override { return form_.VobSelection(); }
    void SetSelection(const std::string& selection) override { form_.SetVobSelection(selection); }

private:
    MainForm& form_;
};

MainForm::MainForm(MainView& view, MainFormServices services)
    : view_(view), services_(std::move(services)),
      CommonDialog1_(services_.ChooseFile, [this] { return view_.Handle(); }),
      caption_(view, services_.Now),
      conversion_(
          *this,
          ConversionServices{
              // While a tool runs the window goes on handling its events: typing, the
              // buttons, closing; it wakes for the tool and for the caption's clock, and each
              // time tells how far the run has come.
              [this](const std::string& cmdline, int32_t timeout, const ToolChannel& channel) {
                  ToolChannel stoppable = channel;
                  stoppable.Stop = &toolStop_;
                  return ExecCmd(
                      cmdline, timeout,
                      [this](const auto& handles, auto until) {
                          if (const auto tick = caption_.UntilNextTick())
                              until = std::min(until, platform::WaitClock::now() + *tick);
                          const bool ready = view_.HandleEventsUntil(handles, until);
                          conversion_.ToolCycle();
                          caption_.Tick();
                          return ready;
                      },
                      stoppable);
              },
              // Someone at the machine has a minute to call the end action off.
              [this](kestrova::EndAction action) { CountDownTo(action); },
              [this](Stage stage) {
                  stage_ = stage;
                  caption_.StageBegins(stage);
              },
              [this](const RunOutcome& outcome) { caption_.Ended(outcome); },
              [this](int32_t milliseconds) {
                  view_.HandleEventsUntil({}, platform::WaitClock::now() +
                                                  std::chrono::milliseconds(milliseconds));
              },
              [this](const std::string& tool, const std::string& text) {
                  caption_.ToolWaits(tool, text);
              },
              [this](const RunProgress& progress) { caption_.Progress(progress); },
              services_.StayAwake}),
      vobFolder_(std::make_unique<VobFolder>(*this)) {
    for (const ControlDesign& design : MainFormDesign()) {
        const int position = static_cast<int>(attention_.size());
        attention_.push_back(design.attention);
        if (design.attention)
            view_.SetBackground(position, Background::Attention);
        if (design.selected)
            view_.SetSelected(position, true);
        if (*design.toolTip != '\0')
            view_.SetToolTip(position, design.toolTip);
    }
    SetVobSelection("");
}

MainForm::~MainForm() = default;

void MainForm::Click(int control) {
    Dispatch(*this, kClickHandlers, control);
}

void MainForm::CharacterInput(int control) {
    Dispatch(*this, kKeyHandlers, control);
}

void MainForm::TextEdited(int) {
    ValuesChanged();
}

void MainForm::OptionChosen(int control) {
    Dispatch(*this, kOptionHandlers, control);
}

void MainForm::EnterPressed(int control) {
    const Design kind = MainFormDesign()[static_cast<size_t>(control)].kind;
    if (kind == Design::Button || kind == Design::PictureButton)
        Click(control);
}

// A run goes on only with its window: without one, nothing could show how it goes or stop it,
// and the program would run on unseen for as long as its tool does.
bool MainForm::CloseRequested() {
    if (Running()) {
        if (!view_.ConfirmStop(StopQuestion()))
            return false;
        StopRun();
    }
    CloseWindow();
    return true;
}

std::optional<std::string> MainForm::SessionEndHeldBy() const {
    if (!Running())
        return std::nullopt;
    return "A conversion is running (" + std::string(StageName(stage_)) + ").";
}

void MainForm::SessionEnds() {
    if (Running())
        StopRun();
    CloseWindow();
}

std::string MainForm::StopQuestion() const {
    return "A conversion is running (" + std::string(StageName(stage_)) + "). Stop it and close?";
}

// No later step runs, and the tool the run waits for ends now, with what it started.
void MainForm::StopRun() {
    conversion_.StopAfterRunningTool();
    StopRunningTool();
}

// The picker and the preview write into this window, so they go first, before the settings
// are stored. No machine is put to sleep by a window that has gone.
void MainForm::CloseWindow() {
    if (EndCountdown* countdown = OpenEndCountdown())
        countdown->cmdCancel_Click();
    if (VobFilesForm* picker = OpenVobFilesForm())
        picker->cmdCancel_Click();
    if (PreviewForm* preview = OpenPreviewForm())
        preview->Close();
    Form_Unload();
}

std::string MainForm::Name() const {
    return kMainFormModule;
}

// The VOB selection comes after the controls, stored as a text box's text is: it is restored
// after txtVOBFolder, whose folder it is checked against.
std::vector<ControlInfo> MainForm::Controls() const {
    std::vector<ControlInfo> controls;
    for (const ControlDesign& design : MainFormDesign())
        controls.push_back({WalkKind(design.kind), design.name, std::nullopt});
    controls.push_back({ControlKind::TextBox, kVobSelectionKey, std::nullopt});
    return controls;
}

std::string MainForm::Text(int position) const {
    if (IsVobSelection(position))
        return vobSelection_;
    return view_.Text(position);
}

// A selection whose files the folder no longer holds is restored as none.
void MainForm::SetText(int position, const std::string& text) {
    if (IsVobSelection(position))
        SetVobSelection(RestoredVobSelection(BoxText("txtVOBFolder"), text));
    else
        view_.SetText(position, text);
    ValuesChanged();
}

CheckValue MainForm::CheckState(int position) const {
    return view_.CheckState(position);
}

void MainForm::SetCheckState(int position, CheckValue state) {
    view_.SetCheckState(position, state);
}

bool MainForm::IsSelected(int position) const {
    return view_.IsSelected(position);
}

// Selecting the option that is already selected changes nothing, so it raises no click.
void MainForm::SetSelected(int position, bool selected) {
    const bool wasSelected = view_.IsSelected(position);
    if (selected)
        for (int other : OtherOptionsOfGroup(MainFormDesign(), position))
            view_.SetSelected(other, false);
    view_.SetSelected(position, selected);
    if (selected && !wasSelected)
        OptionChosen(position);
}

void MainForm::SetVobSelection(const std::string& selection) {
    vobSelection_ = selection;
    view_.SetToolTip(MainFormPosition("txtVOBFolder"), selection);
    view_.SetText(MainFormPosition("Label21"), VobFolderCaption(selection));
    ValuesChanged();
}

void MainForm::ValuesChanged() {
    if (PreviewForm* preview = OpenPreviewForm())
        preview->MainValuesChanged();
}

void MainForm::TypeInto(const char* box, const std::string& text) {
    const int position = MainFormPosition(box);
    SetText(position, text);
    CharacterInput(position);
}

bool MainForm::IsVobSelection(int position) {
    return position == static_cast<int>(MainFormDesign().size());
}

std::string VobFolderCaption(const std::string& selection) {
    const std::string caption =
        MainFormDesign()[static_cast<size_t>(MainFormPosition("Label21"))].caption;
    const size_t files = VOBFiles(selection).size();
    if (files == 0)
        return caption + " \u2013 no files chosen";
    return caption + " \u2013 " + std::to_string(files) +
           (files == 1 ? " file chosen" : " files chosen");
}

std::string MainForm::BoxText(const char* name) const {
    return view_.Text(MainFormPosition(name));
}

bool MainForm::HasAttention(const char* name) const {
    return attention_.at(static_cast<size_t>(MainFormPosition(name)));
}

VobFilesForm* MainForm::OpenVobFilesForm() const {
    return vobFilesForm_ && vobFilesForm_->IsOpen() ? vobFilesForm_.get() : nullptr;
}

PreviewForm* MainForm::OpenPreviewForm() const {
    return previewForm_ && previewForm_->IsOpen() ? previewForm_.get() : nullptr;
}

EndCountdown* MainForm::OpenEndCountdown() const {
    return endCountdown_ && endCountdown_->IsOpen() ? endCountdown_.get() : nullptr;
}

void MainForm::CountDownTo(kestrova::EndAction action) {
    if (EndCountdown* countdown = OpenEndCountdown())
        countdown->cmdCancel_Click();
    endCountdown_.reset();
    endCountdown_ = std::make_unique<EndCountdown>(
        action, services_.Now, services_.EndAction,
        [this](const std::string& what) { caption_.EndedThen(what); },
        [this](EndCountdown& countdown) { return view_.NewEndCountdownView(countdown); });
    endCountdown_->Show();
}

} // namespace kestrova::form
