#include "ui/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QWidget>

namespace kestrova::ui {

std::optional<std::string> ChooseFileWithQt(const form::FileRequest& request) {
    QWidget* owner = request.owner == 0 ? nullptr : QWidget::find(static_cast<WId>(request.owner));
    const QString name = QString::fromStdString(request.fileName);
    const QString filter = QString::fromStdString(request.filter);
    const QString chosen = request.kind == form::FileRequest::Open
                               ? QFileDialog::getOpenFileName(owner, QString(), name, filter)
                               : QFileDialog::getSaveFileName(owner, QString(), name, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen).toStdString();
}

} // namespace kestrova::ui
