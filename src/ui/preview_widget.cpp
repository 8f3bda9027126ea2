// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/preview_widget.h"

#include "form/event_boundary.h"
#include "form/focus_order.h"
#include "form/main_form_design.h"
#include "ui/design_widgets.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cmath>
#include <span>
#include <utility>

namespace kestrova::ui {
namespace {

using form::ControlDesign;
using form::Design;
using form::Pixels;

QRect Place(const ControlDesign& design) {
    return {Pixels(design.left), Pixels(design.top), Pixels(design.width), Pixels(design.height)};
}

} // namespace

// Creates the controls in the design's order, so that an index into controls_ is the position that
// the preview uses in Click, SetText and SetEnabled. The preview is held by reference and has to
// outlive this window.
PreviewWidget::PreviewWidget(form::PreviewForm& preview)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      preview_(preview) {
    setObjectName(form::kPreviewFormName);
    setWindowTitle(form::kPreviewFormCaption);
    setFixedSize(Pixels(form::kPreviewFormWidth), Pixels(form::kPreviewFormHeight));

    setFont(DesignFont());

    const std::span<const ControlDesign> designs = form::PreviewFormDesign();
    for (size_t position = 0; position < designs.size(); ++position) {
        const ControlDesign& design = designs[position];
        const int at = static_cast<int>(position);
        QWidget* control = CreateWidget(design, this, nullptr);
        control->setObjectName(design.name);
        control->setGeometry(Place(design));
        controls_.push_back(control);
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            // No button is a default one: Enter presses none but the one with the focus.
            button->setAutoDefault(false);
            // The position is captured by value, since the loop variable is gone when the click
            // comes.
            connect(button, &QPushButton::clicked, this,
                    [this, at] { form::AtEventBoundary([&] { preview_.Click(at); }); });
        } else if (auto* slider = qobject_cast<QSlider*>(control)) {
            slider_ = slider;
            // With a range of 0 to 0 the slider cannot move until SetSliderRange is called.
            slider_->setRange(0, 0);
            // A drag, a click beside the handle, the wheel; its keys go to the preview.
            connect(slider_, &QSlider::actionTriggered, this, [this] {
                // Qt sends this signal after it has updated sliderPosition() but before value()
                // follows, so value() would still give the old place here.
                form::AtEventBoundary([this] { preview_.SliderMoved(slider_->sliderPosition()); });
            });
            slider_->installEventFilter(this);
        } else if (design.kind == Design::PictureArea) {
            // The picture area is a label too. It has to be told apart by its kind before the
            // general label case, or picture_ would stay null.
            picture_ = &As<QLabel>(*control);
            picture_->setAlignment(Qt::AlignCenter);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            // Keeps Qt from reading text that looks like markup as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
        }
    }
    // A timer of no interval comes once the events waiting for the windows are handled, input
    // among them: a function posted to the queue would come before the input that follows it.
    idle_ = new QTimer(this);
    idle_->setSingleShot(true);
    idle_->setInterval(0);
    connect(idle_, &QTimer::timeout, this,
            [this] { form::AtEventBoundary([this] { preview_.Idle(); }); });

    const std::vector<int> focusOrder = form::FocusOrder(designs);
    // Links neighbours in pairs: an order of 2, 0, 1 makes Tab go from 2 to 0 and from 0 to 1. The
    // order must not be empty, as its first entry gets the focus.
    for (size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(controls_[static_cast<size_t>(focusOrder[i - 1])],
                    controls_[static_cast<size_t>(focusOrder[i])]);
    controls_[static_cast<size_t>(focusOrder.front())]->setFocus();
}

QWidget& PreviewWidget::Control(int position) const {
    return *controls_.at(static_cast<size_t>(position));
}

void PreviewWidget::SetText(int control, const std::string& text) {
    As<QLabel>(Control(control)).setText(QString::fromStdString(text));
}

void PreviewWidget::SetEnabled(int control, bool enabled) {
    Control(control).setEnabled(enabled);
}

// The last position is included: for 100 positions it is 99.
void PreviewWidget::SetSliderRange(int last) {
    slider_->setRange(0, last);
}

// Setting the value sends no actionTriggered, so a move made by the preview does not come back to
// it as SliderMoved.
void PreviewWidget::SetSliderPosition(int position) {
    slider_->setValue(position);
}

int32_t PreviewWidget::PictureWidth() const {
    return static_cast<int32_t>(std::lround(picture_->width() * picture_->devicePixelRatioF()));
}

int32_t PreviewWidget::PictureHeight() const {
    return static_cast<int32_t>(std::lround(picture_->height() * picture_->devicePixelRatioF()));
}

void PreviewWidget::ShowImage(const form::PreviewImage& image) {
    // Rows follow each other without padding, four bytes to a pixel, so a width of 640 makes a row
    // of 2560 bytes. The pixels must hold at least width times height times four bytes.
    const QImage frame(reinterpret_cast<const uchar*>(image.pixels.data()), image.width,
                       image.height, static_cast<qsizetype>(image.width) * 4, QImage::Format_RGB32);
    // The QImage above only points into the caller's pixels; the copy gives the pixmap data of its
    // own.
    QPixmap pixmap = QPixmap::fromImage(frame.copy());
    // Undoes the factor from PictureWidth: 600 image pixels at a ratio of 1.5 take up 400 logical
    // ones.
    pixmap.setDevicePixelRatio(picture_->devicePixelRatioF());
    picture_->setPixmap(pixmap);
}

void PreviewWidget::Show() {
    show();
    raise();
    activateWindow();
}

void PreviewWidget::Hide() {
    hide();
}

// Starting a timer that is still waiting restarts it, so several calls before it fires lead to a
// single Idle.
void PreviewWidget::RunWhenIdle() {
    idle_->start();
}

// The slider never sees the keys of this table: the preview gets them as steps and moves the
// slider itself through SetSliderPosition if it wants to. Other keys take Qt's usual way.
bool PreviewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == slider_ && event->type() == QEvent::KeyPress) {
        static const std::pair<int, form::SliderKey> kKeys[] = {
            {Qt::Key_Left, form::SliderKey::Back},
            {Qt::Key_Up, form::SliderKey::Back},
            {Qt::Key_Right, form::SliderKey::On},
            {Qt::Key_Down, form::SliderKey::On},
            {Qt::Key_PageUp, form::SliderKey::PageBack},
            {Qt::Key_PageDown, form::SliderKey::PageOn},
            {Qt::Key_Home, form::SliderKey::First},
            {Qt::Key_End, form::SliderKey::Last},
        };
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (const auto& entry : kKeys)
            if (key == entry.first) {
                form::AtEventBoundary([&] { preview_.SliderKeyPressed(entry.second); });
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        form::AtEventBoundary([this] { preview_.Dismiss(); });
    else
        QWidget::keyPressEvent(event);
}

// The close is refused before the preview is asked, so Qt does not close the window by itself,
// even if Dismiss fails. Escape takes the same path.
void PreviewWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    form::AtEventBoundary([this] { preview_.Dismiss(); });
}

} // namespace kestrova::ui
