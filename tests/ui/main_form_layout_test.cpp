// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/design_layout.h"
#include "form/main_form_design.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <map>

namespace kestrova::ui {
namespace {

using testing::CaptionOf;

using form::ControlDesign;
using form::Design;
using form::MainFormDesign;
using form::Pixels;

class MainFormLayoutTest : public ::testing::Test {
protected:
    // Declared before form, which is built from it.
    testing::ScriptedServices services;
    MainFormWidget form{services.Services()};
};

// The place in pixels, relative to the container. The width comes from ControlWidth, which is
// given the whole table and the control's position in it, and not straight from the design's row.
QRect DesignedPlace(const ControlDesign& design) {
    const int width = form::ControlWidth(MainFormDesign(), form::MainFormPosition(design.name));
    return {Pixels(design.left), Pixels(design.top), Pixels(width), Pixels(design.height)};
}

TEST_F(MainFormLayoutTest, BuildsEveryDesignedControlInItsContainerAndPlace) {
    for (const ControlDesign& design : MainFormDesign()) {
        SCOPED_TRACE(design.name);
        auto* control = form.findChild<QWidget*>(design.name);
        if (design.kind == Design::FileDialog) {
            EXPECT_EQ(control, nullptr) << "the file dialog is no visible control";
            continue;
        }
        // The checks below use the pointer, so a missing control ends the test here; the trace
        // above gives its name.
        ASSERT_NE(control, nullptr);
        // A design without a container stands directly on the window, whose object name is
        // MainForm.
        EXPECT_EQ(control->parentWidget()->objectName().toStdString(),
                  design.container ? design.container : "MainForm");
        // The VOB folder's label counts the files chosen, none yet.
        EXPECT_EQ(CaptionOf(*control).toStdString(), std::string_view(design.name) == "Label21"
                                                         ? form::VobFolderCaption("")
                                                         : design.caption);
        EXPECT_EQ(control->toolTip().toStdString(), design.toolTip);

        const QRect place = DesignedPlace(design);
        EXPECT_EQ(control->pos(), place.topLeft());
        EXPECT_EQ(control->height(), place.height());
        // A caption wider in the desktop's font than in the design widens its box, up to
        // the next control of its row.
        if (design.kind == Design::CheckBox || design.kind == Design::OptionButton) {
            EXPECT_GE(control->width(), place.width());
            // RowRoom sets the upper limit, so a wide caption may grow its box but not run into
            // its neighbour.
            EXPECT_LE(control->width(),
                      Pixels(form::RowRoom(MainFormDesign(), form::MainFormPosition(design.name))));
        } else
            EXPECT_EQ(control->width(), place.width());

        // There is no default branch, so a compiler that checks switches over enumerations can
        // point out a kind added to Design but not handled here.
        switch (design.kind) {
        case Design::Frame:
            EXPECT_NE(qobject_cast<QGroupBox*>(control), nullptr);
            break;
        case Design::Label:
        case Design::CentredLabel: {
            auto* label = qobject_cast<QLabel*>(control);
            ASSERT_NE(label, nullptr);
            // Only the horizontal part is compared, as the alignment also holds a vertical flag.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                      design.kind == Design::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft);
            break;
        }
        case Design::TextBox:
        case Design::RightAlignedTextBox: {
            auto* box = qobject_cast<QLineEdit*>(control);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask,
                      design.kind == Design::RightAlignedTextBox ? Qt::AlignRight : Qt::AlignLeft);
            EXPECT_EQ(box->text(), "");
            break;
        }
        case Design::CheckBox: {
            auto* check = qobject_cast<QCheckBox*>(control);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->checkState(), Qt::Unchecked);
            break;
        }
        case Design::OptionButton: {
            auto* option = qobject_cast<QRadioButton*>(control);
            ASSERT_NE(option, nullptr);
            // Options start as the design says, unlike the check boxes, which are all expected to
            // start unticked.
            EXPECT_EQ(option->isChecked(), design.selected);
            break;
        }
        case Design::Button:
        case Design::PictureButton: {
            auto* button = qobject_cast<QPushButton*>(control);
            ASSERT_NE(button, nullptr);
            // One comparison covers both kinds: a plain button must have no icon and a picture
            // button must have one.
            EXPECT_EQ(button->icon().isNull(), design.kind == Design::Button);
            if (design.kind == Design::PictureButton) {
                EXPECT_EQ(button->iconSize(), QSize(16, 15));
            }
            break;
        }
        // These kinds get only the common checks above; a file dialog has already left the loop by
        // then.
        case Design::CheckListBox:
        case Design::FileDialog:
        case Design::PictureArea:
        case Design::Slider:
            break;
        }
    }
}

// An option button's circle and caption select it and nothing else: its box overlaps no
// other control but the frames around it and the label above, whose box reaches a pixel down.
TEST_F(MainFormLayoutTest, NoOptionOverlapsAnotherControl) {
    // geometry() is relative to the parent, and controls may stand in different frames, so their
    // boxes are brought into the window's coordinates before they are compared.
    const auto box = [this](const QWidget& control) {
        return QRect(control.mapTo(&form, QPoint(0, 0)), control.size());
    };
    for (const ControlDesign& option : MainFormDesign()) {
        if (option.kind != Design::OptionButton)
            continue;
        const QRect place = box(*form.findChild<QWidget*>(option.name));
        for (const ControlDesign& other : MainFormDesign()) {
            // The names are compared by content through string_view, as two char pointers would be
            // compared by address. A file dialog must be skipped because it has no widget to take
            // a box from.
            if (other.name == std::string_view(option.name) || other.kind == Design::Frame ||
                other.kind == Design::Label || other.kind == Design::FileDialog)
                continue;
            // Boxes that merely touch do not intersect: one that covers x from 8 to 17 is clear of
            // one that starts at 18.
            EXPECT_FALSE(place.intersects(box(*form.findChild<QWidget*>(other.name))))
                << option.name << " and " << other.name;
        }
    }
}

// A few places in pixels, so that a slip in the conversion from twips shows.
TEST_F(MainFormLayoutTest, PlacesTheControlsAtTheDesignsPixels) {
    // Only the corner is compared, because the width of an option can grow with the desktop's
    // font. The point is relative to the option's container.
    EXPECT_EQ(form.findChild<QRadioButton*>("OptionHibernate")->geometry().topLeft(),
              QPoint(8, 40));
    EXPECT_EQ(form.findChild<QLineEdit*>("txtmpasourcePath")->geometry(), QRect(16, 112, 281, 19));
    EXPECT_EQ(form.findChild<QPushButton*>("cmdStart")->geometry(), QRect(192, 544, 81, 25));
}

TEST_F(MainFormLayoutTest, TabFollowsTheDesignedOrderStartingAtStart) {
    std::map<const QWidget*, int> tabs;
    // All controls found go into the map here, labels and frames too; those that take no focus by
    // Tab are left out during the walk below.
    for (const ControlDesign& design : MainFormDesign())
        if (auto* control = form.findChild<QWidget*>(design.name))
            tabs[control] = design.tab;

    std::vector<int> visited;
    QWidget* start = form.findChild<QWidget*>("cmdStart");
    QWidget* widget = start;
    // The focus chain leads back to its start, so the test comes after the step; tested before it,
    // the loop would not run at all.
    do {
        if (tabs.count(widget) && (widget->focusPolicy() & Qt::TabFocus))
            visited.push_back(tabs[widget]);
        widget = widget->nextInFocusChain();
    } while (widget != start);

    // Start has tab number 0. Sorted numbers alone would still pass with a control left out of the
    // chain, so the length is compared as well: 18 + 4 + 8 + 7 makes 37.
    EXPECT_EQ(visited.front(), 0);
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    // Every text box, check box, option button and button takes part; frames and labels not.
    EXPECT_EQ(visited.size(), 18u + 4u + 8u + 7u);
    // The window has not been shown yet, so this is the control that gets the keyboard once the
    // window becomes active.
    EXPECT_EQ(form.focusWidget(), start);
}

TEST_F(MainFormLayoutTest, IsTheResizableKestrovaWindowWithItsIcon) {
    EXPECT_EQ(form.windowTitle(), "Kestrova");
    EXPECT_EQ(form.size(), QSize(602, 573));
    // The icon has to carry these three sizes itself, so that the desktop need not scale one of
    // them to get another.
    const QList<QSize> sizes = form.windowIcon().availableSizes();
    for (int side : {16, 32, 48})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;

    form.show();
    // A larger window does not move or stretch these controls: cmdStart is still at (192, 544), as
    // in the test of the pixel places, and the added room stays free.
    form.resize(800, 700);
    EXPECT_EQ(form.size(), QSize(800, 700));
    EXPECT_EQ(form.findChild<QWidget*>("Frame7")->geometry(), QRect(352, 344, 241, 193));
    EXPECT_EQ(form.findChild<QWidget*>("cmdStart")->pos(), QPoint(192, 544));
}

TEST_F(MainFormLayoutTest, TextBoxesHaveNoLengthLimit) {
    // A QLineEdit holds 32767 characters unless told otherwise, so this path of 40001 would come
    // back cut short if the limit had not been raised.
    const std::string path = "/" + std::string(40000, 'p');
    for (const ControlDesign& design : MainFormDesign()) {
        if (design.kind != Design::TextBox && design.kind != Design::RightAlignedTextBox)
            continue;
        // SetText and Text address a control by its position in the design table and not by its
        // name.
        const int position = form::MainFormPosition(design.name);
        form.SetText(position, path);
        EXPECT_EQ(form.Text(position), path) << design.name;
    }
}

} // namespace
} // namespace kestrova::ui
