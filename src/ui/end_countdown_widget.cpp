// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/end_countdown_widget.h"

#include "form/main_form_design.h"

#include <QLabel>
#include <QPushButton>

namespace kestrova::ui {
namespace {

using form::ControlDesign;
using form::Pixels;

// The time shown moves on within a fifth of a second of its second.
constexpr int kTickMilliseconds = 200;

} // namespace

// The countdown is kept by reference and must outlive this widget.
EndCountdownWidget::EndCountdownWidget(form::EndCountdown& countdown)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      countdown_(countdown) {
    setWindowTitle(form::kEndCountdownCaption);
    setFixedSize(Pixels(form::kEndCountdownWidth), Pixels(form::kEndCountdownHeight));
    // One widget is stored for each design entry, in design order, so a control's number in
    // SetText is its index in controls_.
    for (const ControlDesign& design : form::EndCountdownDesign()) {
        QWidget* control = nullptr;
        if (design.kind == form::Design::Label) {
            control = new QLabel(this);
        } else {
            auto* button = new QPushButton(QString::fromUtf8(design.caption), this);
            // The click handler keeps only this view, so the design's name text must live as long
            // as the button does.
            const std::string_view name = design.name;
            connect(button, &QPushButton::clicked, this, [this, name] {
                if (name == "cmdNow")
                    countdown_.cmdNow_Click();
                else
                    countdown_.cmdCancel_Click();
            });
            control = button;
        }
        control->setObjectName(design.name);
        control->setGeometry(Pixels(design.left), Pixels(design.top), Pixels(design.width),
                             Pixels(design.height));
        controls_.push_back(control);
    }
    connect(&timer_, &QTimer::timeout, this, [this] { countdown_.Tick(); });
}

// A number outside the design throws std::out_of_range; a negative one becomes a huge index in the
// cast and throws too.
void EndCountdownWidget::SetText(int control, const std::string& text) {
    QWidget* widget = controls_.at(static_cast<size_t>(control));
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(QString::fromStdString(text));
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(QString::fromStdString(text));
}

void EndCountdownWidget::Show() {
    timer_.start(kTickMilliseconds);
    show();
    raise();
    activateWindow();
    // The focus starts on cmdNow, so the keyboard acts on that button until the user moves on.
    controls_.at(static_cast<size_t>(form::EndCountdownPosition("cmdNow")))->setFocus();
}

void EndCountdownWidget::Close() {
    timer_.stop();
    // done() hides the dialog without passing through reject(), which is overridden to report a
    // cancel; a close ordered by the countdown is thus not answered with another cancel.
    QDialog::done(QDialog::Rejected);
}

void EndCountdownWidget::reject() {
    // The base class is not called, so the dialog stays up and the timer runs until Close() is
    // called.
    countdown_.cmdCancel_Click();
}

} // namespace kestrova::ui
