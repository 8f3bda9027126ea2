// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/browse_for_folder.h"

#include <QDir>
#include <QFileDialog>

namespace kestrova::BrowseForFolder {

// Shows Qt's folder dialog, converting UTF-8 text to QString and back.
std::string BrowseFolder(const std::string& initialFolder, form::WindowHandle owner,
                         const std::string& title) {
    // A handle that matches no widget of this process gives nullptr, and the dialog then has no
    // parent.
    QWidget* parent = owner == 0 ? nullptr : QWidget::find(static_cast<WId>(owner));
    const QString chosen = QFileDialog::getExistingDirectory(parent, QString::fromStdString(title),
                                                             QString::fromStdString(initialFolder),
                                                             QFileDialog::ShowDirsOnly);
    // Cancelling gives a null QString, which stays empty through both conversions.
    return QDir::toNativeSeparators(chosen).toStdString();
}

} // namespace kestrova::BrowseForFolder
