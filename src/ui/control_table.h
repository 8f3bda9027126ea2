#pragma once

#include <span>

namespace kestrova::ui {

// Twips, the unit of the window's design: 1440 to the inch, 15 to a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;
constexpr int Pixels(int twips) {
    return twips / kTwipsPerPixel;
}

enum class Design {
    Frame,
    Label,
    CentredLabel,
    TextBox,
    RightAlignedTextBox,
    CheckBox,
    OptionButton,
    Button,
    PictureButton,
    FileDialog, // the invisible file-dialog component
};

// One control of the main window as designed. Places are relative to the container; sizes
// and places are in twips.
struct ControlDesign {
    const char* name;
    Design kind;
    const char* caption;
    const char* container; // nullptr: the window's client area
    int left, top, width, height;
    int tab; // position in the focus order; -1 for the file-dialog component
    const char* toolTip = "";
    bool attention = false; // starts with the attention colour
    bool selected = false;  // an option button selected at creation
};

// Every control of the main window in the window's own order, which is the order the settings
// walk stores them in. Containers come before the controls they hold.
std::span<const ControlDesign> MainFormDesign();

inline constexpr const char* kMainFormName = "MainForm";
inline constexpr const char* kMainFormCaption = "Kestrova";
inline constexpr int kMainFormWidth = 9030;  // client area, twips
inline constexpr int kMainFormHeight = 8595; // client area, twips

} // namespace kestrova::ui
