#pragma once

#include "ui/main_form.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kestrova::testing {

// Uses the window as a person would: clicks on its buttons, text typed or set in its boxes.
class WindowDriver {
public:
    explicit WindowDriver(ui::MainForm& form) : form_(form) {}

    // A click, and whatever it leaves queued for once its handler has returned.
    void Click(const char* button) {
        QTest::mouseClick(form_.findChild<QPushButton*>(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QLineEdit& Box(const char* name) { return *form_.findChild<QLineEdit*>(name); }
    std::string Text(const char* box) { return Box(box).text().toStdString(); }
    void SetText(const char* box, const std::string& text) {
        Box(box).setText(QString::fromStdString(text));
    }
    std::string VobSelection() { return Box("txtVOBFolder").toolTip().toStdString(); }

private:
    ui::MainForm& form_;
};

} // namespace kestrova::testing
