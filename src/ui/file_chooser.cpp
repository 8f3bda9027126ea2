// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/file_chooser.h"

#include "form/file_filter.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <QWidget>

namespace kestrova::ui {
namespace {

// Qt reads an entry's patterns from the parentheses of its text, and "*.*" there would match
// only names with a dot: the description is shown with Qt's form of its pattern.
QStringList NameFilters(const std::string& filter) {
    QStringList entries;
    for (const form::FileFilter& entry : form::FileFilters(filter)) {
        QString description = QString::fromStdString(entry.description);
        if (const qsizetype open = description.lastIndexOf(" ("); open > 0)
            description.truncate(open);
        const QString pattern =
            entry.pattern == "*.*" ? QString("*") : QString::fromStdString(entry.pattern);
        entries << (description == pattern ? pattern : description + " (" + pattern + ")");
    }
    return entries;
}

} // namespace

// Saving adds the first entry's extension to a name without one and asks before replacing a
// file, which Qt's dialog does for the name with that extension.
std::optional<std::string> ChooseFileWithQt(const form::FileRequest& request) {
    QWidget* owner = request.owner == 0 ? nullptr : QWidget::find(static_cast<WId>(request.owner));
    QFileDialog dialog(owner);
    dialog.setNameFilters(NameFilters(request.filter));
    if (request.kind == form::FileRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QString::fromStdString(form::DefaultExtension(request.filter)));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

} // namespace kestrova::ui
