// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/background.h"

#include "window_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QRadioButton>

namespace kestrova::ui {
namespace {

using testing::WindowDriver;

bool Orange(const QWidget& widget) {
    return BackgroundColour(widget) == kAttentionColour;
}

// Deriving from the driver as well lets the tests use mainForm, Find, Box and SetText without a
// prefix.
class AttentionTest : public ::testing::Test, public WindowDriver {};

// Checks the colour twice, as the widget reports it and as a grabbed image shows it, because a
// style can paint over a background that is set correctly. The pixel lies at half the width, two
// rows below the top edge.
TEST_F(AttentionTest, TheColourTheFormSetsIsPainted) {
    EXPECT_EQ(kAttentionColour, QColor(255, 192, 128));
    for (const char* name : {"txtTitle", "frmEndOptions", "OptionHibernate"}) {
        QWidget& widget = Find(name);
        EXPECT_TRUE(Orange(widget)) << name;
        EXPECT_EQ(widget.grab().toImage().pixelColor(widget.width() / 2, 2), kAttentionColour)
            << name << " shows its ground";
    }
    // A field without attention is the counter-check: an Orange that answered true for everything
    // would fail here.
    EXPECT_FALSE(Orange(Find("txtVOBFolder")));
    // Calls the form directly, without a key event, so this part covers only the way from the
    // form's state to the painted colour. Which keys lead to this call is the matter of
    // AttentionKeyTest.
    mainForm.CharacterInput(form::MainFormPosition("txtTitle"));
    EXPECT_FALSE(Orange(Box("txtTitle")));
    EXPECT_NE(Box("txtTitle").grab().toImage().pixelColor(Box("txtTitle").width() / 2, 2),
              kAttentionColour);
}

// One key press and whether it counts as a character for the form. The key is held as an int and
// cast back to Qt::Key when it is pressed.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool delivers;
};

// GoogleTest finds this through the namespace of KeyCase, so it has to stay beside the struct;
// without it a failing case would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.what;
}

// Uses WithParamInterface because AttentionTest already brings in ::testing::Test; TestWithParam
// would add that base a second time.
class AttentionKeyTest : public AttentionTest, public ::testing::WithParamInterface<KeyCase> {};

// Attention is expected to be the opposite of delivers: the letter X has true, so the box must
// have lost it, while the left arrow has false, so the box must still have it.
TEST_P(AttentionKeyTest, OnlyKeysThatDeliverACharacterReachTheForm) {
    // The cases with delivers false also depend on this text, set by code, leaving the attention
    // in place.
    SetText("txtTitle", "Movie");
    QTest::keyClick(&Box("txtTitle"), static_cast<Qt::Key>(GetParam().key), GetParam().modifiers);
    EXPECT_EQ(mainForm.HasAttention("txtTitle"), !GetParam().delivers) << GetParam().what;
    // The key went to txtTitle, so another box must keep its attention whatever the key was.
    EXPECT_TRUE(mainForm.HasAttention("txtTop"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, AttentionKeyTest, ::testing::Values(
    KeyCase{"letter", Qt::Key_X, Qt::NoModifier, true},
    KeyCase{"digit", Qt::Key_4, Qt::NoModifier, true},
    KeyCase{"space", Qt::Key_Space, Qt::NoModifier, true},
    KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, true},
    KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, true},
    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, true},
    KeyCase{"Ctrl+C", Qt::Key_C, Qt::ControlModifier, true},
    KeyCase{"Ctrl+V", Qt::Key_V, Qt::ControlModifier, true},
    KeyCase{"left arrow", Qt::Key_Left, Qt::NoModifier, false},
    KeyCase{"right arrow", Qt::Key_Right, Qt::NoModifier, false},
    KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, false},
    KeyCase{"End", Qt::Key_End, Qt::NoModifier, false}));
// clang-format on

TEST_F(AttentionTest, ComposedCharactersReachTheFormToo) {
    // A dead key or an input method delivers its character as committed text.
    QInputMethodEvent composing("e", {});
    QCoreApplication::sendEvent(&Box("txtStartOffset"), &composing);
    EXPECT_TRUE(mainForm.HasAttention("txtStartOffset"))
        << "text being composed is no character yet";
    // An event built without arguments has an empty composing text, so it ends the composition and
    // inserts only the commit string.
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("é"));
    QCoreApplication::sendEvent(&Box("txtStartOffset"), &committed);
    EXPECT_FALSE(mainForm.HasAttention("txtStartOffset"));
    // Exactly one character: the "e" that was being composed must not stay behind.
    EXPECT_EQ(Box("txtStartOffset").text(), QString::fromUtf8("é"));
}

// Telling the form about a key must not use the key up: "16" followed by Backspace has to leave
// "1" in the box.
TEST_F(AttentionTest, TheCharacterStillReachesTheText) {
    QLineEdit& top = Box("txtTop");
    QTest::keyClicks(&top, "16");
    QTest::keyClick(&top, Qt::Key_Backspace);
    EXPECT_EQ(top.text(), "1");

    // With everything selected, a Ctrl+C mistaken for a typed letter would replace the whole text,
    // so the comparison would show it.
    top.setText("abc");
    top.selectAll();
    QTest::keyClick(&top, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(top.text(), "abc") << "Ctrl+C copies and changes nothing";
}

// The text changes here but no key is pressed. Together with the Ctrl+V case above, this fixes
// that the key clears the attention and not the change of text.
TEST_F(AttentionTest, APasteWithoutKeysLeavesTheBoxOrange) {
    QApplication::clipboard()->setText("720");
    Box("txtLeft").paste(); // what the box's context menu does
    EXPECT_TRUE(mainForm.HasAttention("txtLeft"));
}

// A radio button takes clicks on its indicator and label only, so the middle of a wide one could
// miss. This point is near the left edge at half height: {6, 10} for a button 20 pixels high.
QPoint Indicator(const QWidget& option) {
    return {6, option.height() / 2};
}

// The option named here is the one that must end up checked; choose receives it but may send its
// input to another button, as the arrow key case does.
struct ChoiceCase {
    const char* what;
    const char* option;
    std::function<void(QRadioButton&)> choose;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.what;
}

class EndOptionTest : public AttentionTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The attention belongs to the frame around the options, so any choice has to clear it, and
// OptionNothing must lose the colour even when another button was chosen.
TEST_P(EndOptionTest, TheUsersChoiceReachesTheForm) {
    auto& option = Find<QRadioButton>(GetParam().option);
    GetParam().choose(option);
    EXPECT_TRUE(option.isChecked()) << GetParam().what;
    EXPECT_FALSE(mainForm.HasAttention("frmEndOptions")) << GetParam().what;
    EXPECT_FALSE(Orange(Find("OptionNothing"))) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, EndOptionTest,
    ::testing::Values(
        ChoiceCase{"click on Suspend", "OptionSuspend",
                   [](QRadioButton& option) {
                       QTest::mouseClick(&option, Qt::LeftButton, {}, Indicator(option));
                   }},
        ChoiceCase{"click on the selected Do nothing", "OptionNothing",
                   [](QRadioButton& option) {
                       // This button is checked already, so the click changes no state; a form
                       // that listened only for changes would miss it.
                       QTest::mouseClick(&option, Qt::LeftButton, {}, Indicator(option));
                   }},
        ChoiceCase{"space bar on Hibernate", "OptionHibernate",
                   [](QRadioButton& option) { QTest::keyClick(&option, Qt::Key_Space); }},
        ChoiceCase{"arrow key from Do nothing", "OptionSuspend", [](QRadioButton& option) {
                       // The key has to go to the neighbour: Right on OptionNothing moves the
                       // selection on to OptionSuspend, the option this case expects to be
                       // checked.
                       auto* nothing =
                           option.parentWidget()->findChild<QRadioButton*>("OptionNothing");
                       // Arrow keys move among the buttons of the focused window only.
                       QApplication::setActiveWindow(option.window());
                       nothing->setFocus();
                       QTest::keyClick(nothing, Qt::Key_Right);
                   }}));

// The counterpart to EndOptionTest: the selection moves from OptionNothing to OptionHibernate just
// as for a user, yet the attention stays because no click was raised.
TEST_F(AttentionTest, ASelectionMadeByCodeInTheViewRaisesNothing) {
    window.SetSelected(form::MainFormPosition("OptionHibernate"), true);
    EXPECT_TRUE(Find<QRadioButton>("OptionHibernate").isChecked());
    EXPECT_FALSE(Find<QRadioButton>("OptionNothing").isChecked());
    EXPECT_TRUE(mainForm.HasAttention("frmEndOptions"))
        << "the form raises the click, not the view";
}

} // namespace
} // namespace kestrova::ui
