// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/frame_style.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace kestrova::ui {
namespace {
constexpr int kTitleIndent = 6; // pixels from the frame's left edge to its title
constexpr int kTitleGap = 2;    // pixels of open line on either side of the title
} // namespace

QRect FrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                 SubControl part, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || box->text.isEmpty())
        return rect;
    const QRect title = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (part == SC_GroupBoxLabel)
        rect.moveLeft(option->rect.left() + kTitleIndent);
    else if (part == SC_GroupBoxFrame)
        rect.setTop(title.center().y());
    return rect;
}

// An etched line exactly around the given rectangle; the desktop's own frame would keep a
// margin for a title above it.
void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameGroupBox)
        qDrawShadeRect(painter, option->rect, option->palette, true, 1, 0);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr || box->text.isEmpty()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The line first, broken where the title goes, then the title.
    QStyleOptionGroupBox line(*box);
    line.subControls = SC_GroupBoxFrame;
    const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget)
                            .adjusted(-kTitleGap, 0, kTitleGap, 0);
    painter->save();
    painter->setClipRegion(QRegion(option->rect).subtracted(title));
    QProxyStyle::drawComplexControl(control, &line, painter, widget);
    painter->restore();

    QStyleOptionGroupBox caption(*box);
    caption.subControls = box->subControls & ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &caption, painter, widget);
}

} // namespace kestrova::ui
