// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/check_report_box.h"

#include <QMessageBox>

namespace kestrova::ui {

// Builds a message box from the report and waits in exec for the answer, with asksToGoOn choosing
// the buttons.
bool ShowCheckReportBox(QWidget& owner, const form::CheckReport& report) {
    const bool asks = report.asksToGoOn;
    QMessageBox box(report.icon == form::CheckReport::Icon::Information ? QMessageBox::Information
                                                                        : QMessageBox::Warning,
                    QString::fromStdString(report.title), QString::fromStdString(report.text),
                    asks ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, &owner);
    // Keeps Qt from detecting rich text, so a "<" in the text is shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    box.setDefaultButton(asks ? QMessageBox::No : QMessageBox::Ok);
    box.setEscapeButton(asks ? QMessageBox::No : QMessageBox::Ok);
    // With OK alone the result is false as well.
    return box.exec() == QMessageBox::Yes;
}

} // namespace kestrova::ui
