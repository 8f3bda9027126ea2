// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/error_box.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace kestrova::ui {
namespace {

// The desktop's viewer for the file; where there is none, nothing happens. The help context
// names a topic inside the file, which a viewer opened this way cannot be told.
void OpenHelpFile(const std::string& helpFile) {
    if (!helpFile.empty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(helpFile)));
}

} // namespace

int32_t ShowErrorBox(const AutoErrorHandler::BoxRequest& request, QWidget* centreOn) {
    QString text = QString::fromStdString(request.text);
    text.replace("\r\n", "\n");
    // A box with a parent stands over its middle.
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(request.title), text,
                    QMessageBox::NoButton, centreOn);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);

    // All three answers share one role, so every desktop's button order keeps them as added.
    // None of them rejects, so Escape and the close box find no button to press.
    QPushButton* abort = box.addButton(QObject::tr("Abort"), QMessageBox::ActionRole);
    QPushButton* retry = box.addButton(QObject::tr("Retry"), QMessageBox::ActionRole);
    QPushButton* ignore = box.addButton(QObject::tr("Ignore"), QMessageBox::ActionRole);
    box.setDefaultButton(abort);

    // Help is handled here and must not close the box, so it is cut off from the box's own
    // handling of button clicks.
    QPushButton* help = box.addButton(QMessageBox::Help);
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(help, &QAbstractButton::clicked,
                     [&request] { OpenHelpFile(request.helpFile); });

    box.exec();
    const QAbstractButton* answer = box.clickedButton();
    if (answer == retry)
        return AutoErrorHandler::Retry;
    if (answer == ignore)
        return AutoErrorHandler::Ignore;
    return AutoErrorHandler::Abort;
}

} // namespace kestrova::ui
