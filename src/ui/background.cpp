// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/background.h"

#include <QPalette>
#include <QWidget>

namespace kestrova::ui {

void ShowAttentionColour(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), kAttentionColour);
    widget.setPalette(palette);
    // Text boxes paint their own ground; frames and option buttons only when asked to.
    if (widget.backgroundRole() == QPalette::Window)
        widget.setAutoFillBackground(true);
}

void ShowNormalBackground(QWidget& widget) {
    widget.setPalette(QPalette());
}

QColor BackgroundColour(const QWidget& widget) {
    return widget.palette().color(widget.backgroundRole());
}

} // namespace kestrova::ui
