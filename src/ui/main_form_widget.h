// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form.h"
#include "form/main_view.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace kestrova::ui {

// The main window in Qt: widgets made from the window's design, their events handed to the
// form, and what the form asks of them carried out.
class MainFormWidget : public QWidget, public form::MainView {
public:
    // Creates the controls first, then the form, which is given this window as its view, and
    // connects the events last, because their handlers use form_.
    explicit MainFormWidget(form::MainFormServices services);
    ~MainFormWidget() override;

    form::MainForm& Form() { return *form_; }

    std::string Text(int control) const override;
    // Takes a label or a line edit, whereas Text reads line edits only.
    void SetText(int control, const std::string& text) override;
    CheckValue CheckState(int control) const override;
    void SetCheckState(int control, CheckValue state) override;
    bool IsSelected(int control) const override;
    // Deselecting the chosen option lifts the group's exclusiveness for a moment, so a group can
    // end up with none selected.
    void SetSelected(int control, bool selected) override;
    void SetToolTip(int control, const std::string& text) override;
    void SetBackground(int control, form::Background background) override;
    void SetCaption(const std::string& caption) override;
    void SetTaskbarProgress(const form::TaskbarProgress& progress) override;
    form::WindowHandle Handle() const override;
    bool ShowCheckReport(const form::CheckReport& report) override;
    bool ConfirmStop(const std::string& question) override;
    // False means that the time ran out before a handle was ready.
    bool HandleEventsUntil(const std::vector<platform::WaitHandle>& handles,
                           platform::WaitClock::time_point until) override;
    void Later(std::function<void()> action) override;
    std::unique_ptr<form::VobFilesView> NewVobFilesView(form::VobFilesForm& picker) override;
    std::unique_ptr<form::PreviewView> NewPreviewView(form::PreviewForm& preview) override;
    std::unique_ptr<form::EndCountdownView>
    NewEndCountdownView(form::EndCountdown& countdown) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter on a button is consumed here; events of text boxes are reported and still reach the
    // box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectEvents();
    // Throws for the file dialog's null entry and for a position out of range.
    QWidget& Control(int position) const;

    std::vector<QWidget*> controls_; // in the window's order; nullptr for the file dialog
    // Destroyed before the child widgets, which the QWidget base deletes later.
    std::unique_ptr<form::MainForm> form_;
};

} // namespace kestrova::ui
