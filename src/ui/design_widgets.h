// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/check_states.h"
#include "form/main_form_design.h"

#include <QFont>
#include <QWidget>

#include <stdexcept>

class QStyle;

// What the Qt windows share in making their widgets from a design table.
namespace kestrova::ui {

inline constexpr form::CheckStates<Qt::CheckState> kQtCheckStates = {Qt::Unchecked, Qt::Checked,
                                                                     Qt::PartiallyChecked};

// The widget for a design row, in container, without its place: nullptr for the kinds that
// each window makes itself (the list of tick boxes, the file dialog). Frames take
// frameStyle.
[[nodiscard]] QWidget* CreateWidget(const form::ControlDesign& design, QWidget* container,
                                    QStyle* frameStyle);

// The design's places hold captions in a small font, about 10 pixels high; the desktop's
// family at that size keeps every caption inside its box and every frame's title clear of
// the controls below it.
[[nodiscard]] QFont DesignFont();

// The widget as the kind it was made; std::invalid_argument when it is another.
template <class W> W& As(QWidget& widget) {
    auto* control = qobject_cast<W*>(&widget);
    if (control == nullptr)
        throw std::invalid_argument("control of another kind");
    return *control;
}

} // namespace kestrova::ui
