#include "ui/browse_for_folder.h"

#include <QDir>
#include <QFileDialog>

namespace kestrova::BrowseForFolder {

std::string BrowseFolder(const std::string& initialFolder, QWidget* owner,
                         const std::string& title) {
    const QString chosen = QFileDialog::getExistingDirectory(owner, QString::fromStdString(title),
                                                             QString::fromStdString(initialFolder),
                                                             QFileDialog::ShowDirsOnly);
    return QDir::toNativeSeparators(chosen).toStdString();
}

} // namespace kestrova::BrowseForFolder
