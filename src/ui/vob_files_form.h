#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrova::ui {

// The VOB file picker: lists the VOB files of the folder named in the main window's VOB
// folder field, each with a tick box, and on OK leaves the ";"-joined names of the ticked
// ones in that field's tool-tip. Modeless and without an owner; creating it is loading it,
// which empties the selection. It has no error protocol: its failures end at the event
// boundary.
class VobFilesForm : public QDialog {
public:
    explicit VobFilesForm(QLineEdit& txtVOBFolder);

    void cmdOK_Click();
    void cmdCancel_Click();

    // Escape and the close box answer like "Annulla".
    void reject() override { cmdCancel_Click(); }

private:
    void Form_Load();

    QLineEdit& txtVOBFolder_;
    QPushButton* cmdCancel_;
    QPushButton* cmdOK_;
    QListWidget* VobFilesList_;
};

} // namespace kestrova::ui
