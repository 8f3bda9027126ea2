// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/design_widgets.h"

#include "ui/pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <limits>

namespace kestrova::ui {
namespace {

using form::ControlDesign;
using form::Design;

// A label whose access key gives its control the focus, and clicks nothing: Qt's own label
// would click a button it points at, and for an option button that would choose it. An
// option group takes the focus at its selected button, as Tab gives it.
class AccessLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::Shortcut || buddy() == nullptr)
            return QLabel::event(event);
        QWidget* target = buddy();
        if (auto* option = qobject_cast<QRadioButton*>(target))
            for (auto* sibling :
                 option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (sibling->isChecked())
                    target = sibling;
        target->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
};

// A check box whose click leaves the state the form's rule gives.
class CheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {
        setCheckState(form::ToolkitCheckState(
            kQtCheckStates,
            form::CheckValueAfterClick(form::CheckValueOf(kQtCheckStates, checkState()))));
    }
};

} // namespace

QWidget* CreateWidget(const ControlDesign& design, QWidget* container, QStyle* frameStyle) {
    const QString caption = QString::fromUtf8(design.caption);
    switch (design.kind) {
    case Design::Frame: {
        auto* frame = new QGroupBox(caption, container);
        frame->setStyle(frameStyle);
        return frame;
    }
    case Design::Label:
    case Design::CentredLabel: {
        auto* label = new AccessLabel(caption, container);
        label->setAlignment(Qt::AlignTop | (design.kind == Design::CentredLabel ? Qt::AlignHCenter
                                                                                : Qt::AlignLeft));
        return label;
    }
    case Design::TextBox:
    case Design::RightAlignedTextBox: {
        auto* box = new QLineEdit(container);
        // A long path must come back whole: no limit but the largest one Qt knows.
        box->setMaxLength(std::numeric_limits<int>::max());
        if (design.kind == Design::RightAlignedTextBox)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    }
    case Design::CheckBox:
        return new CheckBox(caption, container);
    case Design::OptionButton:
        return new QRadioButton(caption, container);
    case Design::Button:
        return new QPushButton(caption, container);
    case Design::PictureButton: {
        auto* button = new QPushButton(container);
        button->setIcon(FolderPicture());
        button->setIconSize({16, 15});
        return button;
    }
    case Design::PictureArea:
        return new QLabel(container);
    case Design::Slider:
        return new QSlider(Qt::Horizontal, container);
    case Design::CheckListBox:
    case Design::FileDialog:
        break;
    }
    return nullptr;
}

QFont DesignFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(7.5);
    return font;
}

} // namespace kestrova::ui
