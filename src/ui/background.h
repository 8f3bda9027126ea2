// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_view.h"

#include <QColor>

class QWidget;

namespace kestrova::ui {

// The light orange that marks the fields not yet touched since the window opened.
inline const QColor kAttentionColour{form::kAttentionColour.red, form::kAttentionColour.green,
                                     form::kAttentionColour.blue};

void ShowAttentionColour(QWidget& widget);

// Back to the desktop's colour for the widget: the window-background colour of a text box,
// the button face of a frame or an option button.
void ShowNormalBackground(QWidget& widget);

QColor BackgroundColour(const QWidget& widget);

} // namespace kestrova::ui
