#pragma once

#include "ui/main_form.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kestrova::testing {

// What a control shows as its caption: a frame's title, a label's or a button's text.
inline QString CaptionOf(const QWidget& control) {
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
        return frame->title();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    return {};
}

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
