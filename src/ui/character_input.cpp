// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/character_input.h"

namespace kestrova::ui {

bool DeliversCharacterCode(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Every key code from Key_Escape on names a key without a character of its own.
    if (key >= Qt::Key_Escape || key < Qt::Key_Space)
        return false;
    // With Ctrl, only letters, space and the brackets and backslash produce control codes.
    if (modifiers & Qt::ControlModifier)
        return (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space ||
               key == Qt::Key_BracketLeft || key == Qt::Key_Backslash ||
               key == Qt::Key_BracketRight;
    return true;
}

} // namespace kestrova::ui
