// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/character_input.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace kestrova::ui {
namespace {

// One row of the table. key and modifiers go into DeliversCharacterCode and delivers is the result
// it must give. what labels a failure and, by way of CaseName, becomes the name of the case.
struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool delivers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.what;
}

class CharacterInputTest : public ::testing::TestWithParam<KeyCase> {};

// Each case named by what it presses ("Ctrl+Shift+Z" runs as Ctrl_Shift_Z), so that one can be
// picked by name.
std::string CaseName(const ::testing::TestParamInfo<KeyCase>& info) {
    // GoogleTest takes only letters, digits and underscores in a case's name and wants each name
    // once, so two rows whose texts differ in punctuation alone would clash.
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        // std::isalnum is undefined for negative values, which a plain char can hold, hence the
        // cast.
        const bool alphanumeric = std::isalnum(static_cast<unsigned char>(*c)) != 0;
        // A run of other characters becomes a single underscore and none is put at the front:
        // "letter beyond ASCII" gives letter_beyond_ASCII.
        if (alphanumeric)
            name += *c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    return name;
}

// The rows pin down the borders of the rule: Ctrl with a letter delivers but Ctrl with a digit
// does not, and Backspace, Enter and Escape deliver while Delete and Tab do not.
TEST_P(CharacterInputTest, DecidesFromKeyAndModifiers) {
    EXPECT_EQ(DeliversCharacterCode(GetParam().key, GetParam().modifiers), GetParam().delivers)
        << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, CharacterInputTest, ::testing::Values(
    KeyCase{"letter", Qt::Key_A, Qt::NoModifier, true},
    KeyCase{"capital letter", Qt::Key_A, Qt::ShiftModifier, true},
    KeyCase{"digit", Qt::Key_7, Qt::NoModifier, true},
    KeyCase{"keypad digit", Qt::Key_7, Qt::KeypadModifier, true},
    KeyCase{"punctuation", Qt::Key_Period, Qt::NoModifier, true},
    KeyCase{"shifted punctuation", Qt::Key_Exclam, Qt::ShiftModifier, true},
    KeyCase{"space", Qt::Key_Space, Qt::NoModifier, true},
    KeyCase{"letter beyond ASCII", Qt::Key_Adiaeresis, Qt::NoModifier, true},
    KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, true},
    KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, true},
    KeyCase{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
    KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, true},
    KeyCase{"Ctrl+C", Qt::Key_C, Qt::ControlModifier, true},
    KeyCase{"Ctrl+V", Qt::Key_V, Qt::ControlModifier, true},
    KeyCase{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, true},
    KeyCase{"Ctrl+digit", Qt::Key_1, Qt::ControlModifier, false},
    KeyCase{"Alt+letter", Qt::Key_F, Qt::AltModifier, false},
    KeyCase{"left arrow", Qt::Key_Left, Qt::NoModifier, false},
    KeyCase{"shifted right arrow", Qt::Key_Right, Qt::ShiftModifier, false},
    KeyCase{"up arrow on the keypad", Qt::Key_Up, Qt::KeypadModifier, false},
    KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, false},
    KeyCase{"Home", Qt::Key_Home, Qt::NoModifier, false},
    KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, false},
    KeyCase{"function key", Qt::Key_F5, Qt::NoModifier, false},
    KeyCase{"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, false},
    KeyCase{"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, false}), CaseName);
// clang-format on

} // namespace
} // namespace kestrova::ui
