// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/preview_form.h"
#include "form/preview_view.h"

#include <QWidget>

#include <vector>

class QLabel;
class QSlider;
class QTimer;

namespace kestrova::ui {

// The preview in Qt: a fixed window of its own, without an owner, made from the preview's
// design; its buttons, slider and keys go to the preview.
class PreviewWidget : public QWidget, public form::PreviewView {
public:
    explicit PreviewWidget(form::PreviewForm& preview);

    void SetText(int control, const std::string& text) override;
    void SetEnabled(int control, bool enabled) override;
    void SetSliderRange(int last) override;
    void SetSliderPosition(int position) override;
    int32_t PictureWidth() const override;
    int32_t PictureHeight() const override;
    void ShowImage(const form::PreviewImage& image) override;
    void Show() override;
    void Hide() override;
    void RunWhenIdle() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget& Control(int position) const;

    form::PreviewForm& preview_;
    std::vector<QWidget*> controls_; // in the design's order
    QLabel* picture_ = nullptr;
    QSlider* slider_ = nullptr;
    QTimer* idle_ = nullptr;
};

} // namespace kestrova::ui
