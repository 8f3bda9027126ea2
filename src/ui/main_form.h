#pragma once

#include "pipeline/conversion.h"
#include "pipeline/job_settings.h"
#include "settings/form_window.h"
#include "ui/choosers.h"
#include "ui/common_dialog.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;

namespace kestrova::ui {

class VobFilesForm;

// What the window reaches outside itself. The program passes the real ones; tests pass their
// own, so that no dialog waits for a person, no machine sleeps and no settings file is
// written beside the test program.
struct MainFormServices {
    // The restore when the window opens and the store when it closes.
    std::function<void(FormWindow&)> Form_Load;
    std::function<void(FormWindow&)> Form_Unload;
    FolderChooser BrowseFolder;
    FileChooser ChooseFile;
    std::function<void(kestrova::EndAction)> EndAction;
};

// The main window: every value of a conversion lives in its controls, and the run, the
// settings walk and the pickers read and write them there. Its handlers carry the names of
// the events they answer.
class MainForm : public QWidget, public FormWindow, public JobSource {
public:
    explicit MainForm(MainFormServices services);
    ~MainForm() override;

    // The window's controls for the settings walk, in the window's own order.
    std::string Name() const override;
    std::vector<ControlInfo> Controls() const override;
    std::string Text(int position) const override;
    void SetText(int position, const std::string& text) override;
    CheckValue CheckState(int position) const override;
    void SetCheckState(int position, CheckValue state) override;
    bool IsSelected(int position) const override;
    void SetSelected(int position, bool selected) override;

    // The job's values as the controls hold them now.
    JobSettings Current() const override;

    // Raised before the window is first shown, and when it closes.
    void Form_Load();
    void Form_Unload();

    void cmdStart_Click();
    void cmdLoad_Click();
    void cmdSave_Click();
    void cmdBrowseVOBFolder_Click();
    void cmdBrowseOutputFolder_Click();
    void cmdBrowseVirtualDubConfiguration_Click();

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

    // The VOB file picker while it is open, else nullptr.
    VobFilesForm* OpenVobFilesForm() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = void (MainForm::*)();

    void CreateControls();
    void ConnectHandlers();
    int Position(const char* name) const;
    QWidget* Widget(const char* name) const;
    QLineEdit& Box(const char* name) const;
    std::string BoxText(const char* name) const;
    bool OptionOn(const char* name) const;
    void KeyPress(const char* procedure, const char* box);
    void EndOptionSelected(const char* procedure);
    void BrowseFolderInto(const char* procedure, const char* box, bool thenPickVobFiles);
    void ShowVobFilesForm();

    MainFormServices services_;
    CommonDialog1 CommonDialog1_;
    Conversion conversion_;
    std::vector<QWidget*> controls_; // in the window's order; nullptr for the file dialog
    std::vector<std::pair<QObject*, Handler>> keyHandlers_;
    QObject* pressedSelected_ = nullptr; // the end option pressed while already selected
    std::unique_ptr<VobFilesForm> vobFilesForm_;
};

} // namespace kestrova::ui
