#include "ui/main_form.h"

#include "common/temp_folder.h"
#include "scripted_desktop.h"
#include "settings/form_settings.h"
#include "ui/background.h"
#include "ui/control_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <set>
#include <string>

namespace kestrova::ui {
namespace {

using testing::ScriptedDesktop;
using testing::TempFolder;
using testing::WriteBytes;

const char* const kOrangeBoxes[] = {"txtTitle", "txtTop",         "txtBottom",    "txtLeft",
                                    "txtRight", "txtStartOffset", "txtStopOffset"};
const char* const kEndGroup[] = {"frmEndOptions", "OptionHibernate", "OptionSuspend",
                                 "OptionNothing"};

class AttentionTest : public ::testing::Test {
protected:
    AttentionTest() { form.show(); }

    bool Orange(const char* name) {
        return BackgroundColour(*form.findChild<QWidget*>(name)) == kAttentionColour;
    }
    // The names of the surfaces that still show the attention colour.
    std::set<std::string> OrangeSurfaces() {
        std::set<std::string> orange;
        for (const ControlDesign& design : MainFormDesign())
            if (design.kind != Design::FileDialog && Orange(design.name))
                orange.insert(design.name);
        return orange;
    }
    std::set<std::string> AllBut(std::set<std::string> normal) {
        std::set<std::string> orange;
        for (const char* name : kOrangeBoxes)
            if (!normal.count(name))
                orange.insert(name);
        for (const char* name : kEndGroup)
            if (!normal.count(name))
                orange.insert(name);
        return orange;
    }
    QLineEdit& Box(const char* name) { return *form.findChild<QLineEdit*>(name); }
    QRadioButton& Option(const char* name) { return *form.findChild<QRadioButton*>(name); }

    ScriptedDesktop desktop;
    MainForm form{desktop.Services()};
};

TEST_F(AttentionTest, ElevenSurfacesStartOrangeAndNoOther) {
    EXPECT_EQ(OrangeSurfaces(), AllBut({}));
    EXPECT_EQ(kAttentionColour, QColor(255, 192, 128));
}

struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool turnsNormal;
};

class AttentionKeyTest : public AttentionTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AttentionKeyTest, OnlyKeysThatDeliverACharacterTurnTheBoxNormal) {
    QLineEdit& title = Box("txtTitle");
    title.setText("Movie");
    QTest::keyClick(&title, static_cast<Qt::Key>(GetParam().key), GetParam().modifiers);
    EXPECT_EQ(OrangeSurfaces(), GetParam().turnsNormal ? AllBut({"txtTitle"}) : AllBut({}))
        << GetParam().what;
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

TEST_F(AttentionTest, ComposedCharactersTurnTheBoxNormalToo) {
    // A dead key or an input method delivers its character as committed text.
    QInputMethodEvent composing("e", {});
    QCoreApplication::sendEvent(&Box("txtStartOffset"), &composing);
    EXPECT_EQ(OrangeSurfaces(), AllBut({})) << "text still being composed is no character yet";
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("é"));
    QCoreApplication::sendEvent(&Box("txtStartOffset"), &committed);
    EXPECT_EQ(OrangeSurfaces(), AllBut({"txtStartOffset"}));
    EXPECT_EQ(Box("txtStartOffset").text(), QString::fromUtf8("é"));
}

TEST_F(AttentionTest, EachOrangeBoxAnswersForItselfOnly) {
    for (const char* name : kOrangeBoxes) {
        ScriptedDesktop otherDesktop;
        MainForm fresh{otherDesktop.Services()};
        QTest::keyClick(fresh.findChild<QLineEdit*>(name), Qt::Key_1);
        for (const char* other : kOrangeBoxes)
            EXPECT_EQ(BackgroundColour(*fresh.findChild<QWidget*>(other)) == kAttentionColour,
                      std::string(other) != name)
                << "typing into " << name << ", looking at " << other;
    }
}

TEST_F(AttentionTest, TheCharacterStillReachesTheText) {
    QLineEdit& top = Box("txtTop");
    QTest::keyClicks(&top, "16");
    QTest::keyClick(&top, Qt::Key_Backspace);
    EXPECT_EQ(top.text(), "1");

    top.setText("abc");
    top.selectAll();
    QTest::keyClick(&top, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(top.text(), "abc") << "Ctrl+C copies and changes nothing";
}

TEST_F(AttentionTest, APasteWithoutKeysAndRestoredTextLeaveTheBoxOrange) {
    QApplication::clipboard()->setText("720");
    Box("txtLeft").paste(); // what the box's context menu does
    Box("txtRight").setText("8");
    EXPECT_EQ(OrangeSurfaces(), AllBut({}));
}

struct EndOptionCase {
    const char* what;
    std::function<void(MainForm&)> choose;
};

class EndOptionTest : public AttentionTest, public ::testing::WithParamInterface<EndOptionCase> {};

QPoint Indicator(const QWidget& option) {
    return {6, option.height() / 2};
}

TEST_P(EndOptionTest, TurnsTheWholeGroupNormalTogether) {
    GetParam().choose(form);
    EXPECT_EQ(OrangeSurfaces(), AllBut({std::begin(kEndGroup), std::end(kEndGroup)}))
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, EndOptionTest,
    ::testing::Values(
        EndOptionCase{"click on Suspend",
                      [](MainForm& form) {
                          auto* option = form.findChild<QRadioButton*>("OptionSuspend");
                          QTest::mouseClick(option, Qt::LeftButton, {}, Indicator(*option));
                          EXPECT_TRUE(option->isChecked());
                      }},
        EndOptionCase{"click on the selected Do nothing",
                      [](MainForm& form) {
                          auto* option = form.findChild<QRadioButton*>("OptionNothing");
                          QTest::mouseClick(option, Qt::LeftButton, {}, Indicator(*option));
                          EXPECT_TRUE(option->isChecked());
                      }},
        EndOptionCase{"space bar on Hibernate",
                      [](MainForm& form) {
                          auto* option = form.findChild<QRadioButton*>("OptionHibernate");
                          QTest::keyClick(option, Qt::Key_Space);
                          EXPECT_TRUE(option->isChecked());
                      }},
        EndOptionCase{"the settings walk selecting Hibernate", [](MainForm& form) {
                          form.SetSelected(2, true); // OptionHibernate
                          EXPECT_FALSE(form.IsSelected(4)) << "Do nothing is cleared";
                      }}));

TEST_F(AttentionTest, ARestoredHibernateClearsTheGroupButRestoredTextsStayOrange) {
    TempFolder folder;
    WriteBytes(folder / "restore.ini",
               "[MainForm]\r\ntxtTitle=Movie\r\ntxtTop=16\r\nOptionHibernate=1\r\n"
               "OptionNothing=0\r\n");
    IniFile::LoadFormSettings(form, folder / "restore.ini");
    EXPECT_TRUE(Option("OptionHibernate").isChecked());
    EXPECT_EQ(Box("txtTitle").text(), "Movie");
    EXPECT_EQ(OrangeSurfaces(), AllBut({std::begin(kEndGroup), std::end(kEndGroup)}));
}

TEST_F(AttentionTest, ARestoredDoNothingChangesNoSelectionAndLeavesTheGroupOrange) {
    TempFolder folder;
    WriteBytes(folder / "restore.ini", "[MainForm]\r\nOptionSuspend=0\r\nOptionNothing=1\r\n");
    IniFile::LoadFormSettings(form, folder / "restore.ini");
    EXPECT_EQ(OrangeSurfaces(), AllBut({}));
}

} // namespace
} // namespace kestrova::ui
