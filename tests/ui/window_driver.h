// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form_design.h"
#include "form/scripted_services.h"
#include "ui/main_form_widget.h"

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

// The Qt window over scripted services, used as a person would: clicks on its buttons, text
// typed or set in its boxes.
class WindowDriver {
public:
    WindowDriver() { window.show(); }

    // A click, and whatever it leaves queued for once its handler has returned.
    void Click(const char* button) {
        QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    template <class W = QWidget> W& Find(const char* name) {
        W* found = window.findChild<W*>(name);
        if (found == nullptr)
            throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }
    QLineEdit& Box(const char* name) { return Find<QLineEdit>(name); }
    std::string Text(const char* box) { return Box(box).text().toStdString(); }
    void SetText(const char* box, const std::string& text) {
        Box(box).setText(QString::fromStdString(text));
    }

    ScriptedServices services;
    ui::MainFormWidget window{services.Services()};
    form::MainForm& mainForm = window.Form();
};

} // namespace kestrova::testing
