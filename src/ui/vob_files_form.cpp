/*
 * Lets the user tick VOB files of one folder, with the main window's text box as both source and
 * target: its text names the folder, its tool tip receives the selection. The constructor builds
 * the window and fills the list once, so a later change of the text does not reach an open picker.
 * OK collects the ticked names and closes; Cancel closes and leaves the tool tip as it is. The
 * text box is held by reference and must outlive the picker.
 */
#include "ui/vob_files_form.h"

#include "ui/control_table.h"
#include "ui/vob_listing.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <string>
#include <vector>

namespace kestrova::ui {
namespace {

QRect Place(int left, int top, int width, int height) {
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

// Enter presses no button of the picker.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

VobFilesForm::VobFilesForm(QLineEdit& txtVOBFolder)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      txtVOBFolder_(txtVOBFolder) {
    setObjectName("VobFilesForm");
    setWindowTitle("Vob Files");
    setFixedSize(Pixels(4470), Pixels(5475));

    cmdCancel_ = Button("cmdCancel", "Annulla", this);
    cmdCancel_->setGeometry(Place(1680, 4920, 1215, 375));
    cmdOK_ = Button("cmdOK", "OK", this);
    cmdOK_->setGeometry(Place(3120, 4920, 1215, 375));
    VobFilesList_ = new QListWidget(this);
    VobFilesList_->setObjectName("VobFilesList");
    VobFilesList_->setGeometry(Place(0, 0, 4455, 4785));

    setTabOrder(VobFilesList_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);
    VobFilesList_->setFocus();

    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Has to come last, as it fills the list created above.
    Form_Load();
}

void VobFilesForm::Form_Load() {
    for (const std::string& name : VobFileNames(txtVOBFolder_.text().toStdString())) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), VobFilesList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Reached only after the folder has been listed: if that throws, the earlier selection stays.
    txtVOBFolder_.setToolTip(QString());
}

void VobFilesForm::cmdOK_Click() {
    std::vector<std::string> ticked;
    // Walks from top to bottom, so the names are joined in the order of the list, not of the
    // ticking.
    for (int i = 0; i < VobFilesList_->count(); ++i) {
        const QListWidgetItem* item = VobFilesList_->item(i);
        if (item->checkState() == Qt::Checked)
            ticked.push_back(item->text().toStdString());
    }
    txtVOBFolder_.setToolTip(QString::fromStdString(VobSelection(ticked)));
    accept();
}

// Names the base class because this class's own reject() calls this method; a plain reject() would
// recurse without end.
void VobFilesForm::cmdCancel_Click() {
    QDialog::reject();
}

} // namespace kestrova::ui
