// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "settings/form_window.h"

#include <optional>
#include <span>
#include <string_view>

namespace kestrova::form {

// Twips, the unit of the windows' design: 1440 to the inch, 15 to a pixel at 96 dots per inch.
constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPixel = 15;

// A length in twips as pixels at dpi dots per inch, to the nearest pixel.
constexpr int Pixels(int twips, int dpi = kTwipsPerInch / kTwipsPerPixel) {
    return (twips * dpi + kTwipsPerInch / 2) / kTwipsPerInch;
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
    CheckListBox, // a list with a tick box on every item
    FileDialog,   // the invisible file-dialog component
    PictureArea,  // where a picture is drawn
    Slider,       // a horizontal slider over a range of positions
};

// One control of a window as designed. Places are relative to the container; sizes and places
// are in twips.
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
    // The window's cancel button, which Escape and the close box press too. No button is a
    // default one: Enter presses a button only when it has the focus.
    bool cancel = false;
};

// The kind of control the settings walk sees in a designed one.
[[nodiscard]] ControlKind WalkKind(Design design);

// Every control of the main window in the window's own order, which is the order the settings
// walk stores them in. Containers come before the controls they hold.
std::span<const ControlDesign> MainFormDesign();

// The position of the named control in MainFormDesign(); throws std::invalid_argument for a
// name the window does not have.
int MainFormPosition(std::string_view name);

inline constexpr const char* kMainFormCaption = "Kestrova";
inline constexpr int kMainFormWidth = 9030;  // client area, twips
inline constexpr int kMainFormHeight = 8595; // client area, twips

// The container of control in window, nullptr for one in the window's client area; throws
// std::invalid_argument for a container the window does not have.
const ControlDesign* ContainerOf(std::span<const ControlDesign> window,
                                 const ControlDesign& control);

// The position of the window's cancel button, or nothing when it has none.
[[nodiscard]] std::optional<int> CancelButton(std::span<const ControlDesign> window);

// The VOB file picker's controls in its own order.
std::span<const ControlDesign> VobFilesFormDesign();

// The position of the named control in VobFilesFormDesign(); throws std::invalid_argument
// for a name the picker does not have.
int VobFilesFormPosition(std::string_view name);

inline constexpr const char* kVobFilesFormName = "VobFilesForm";
inline constexpr const char* kVobFilesFormCaption = "Vob Files";
inline constexpr int kVobFilesFormWidth = 4470;  // client area, twips
inline constexpr int kVobFilesFormHeight = 5475; // client area, twips

// The preview window's controls in its own order.
std::span<const ControlDesign> PreviewFormDesign();

// The position of the named control in PreviewFormDesign(); throws std::invalid_argument for
// a name the preview does not have.
int PreviewFormPosition(std::string_view name);

inline constexpr const char* kPreviewFormName = "PreviewForm";
inline constexpr const char* kPreviewFormCaption = "Preview";
inline constexpr int kPreviewFormWidth = 9900;  // client area, twips
inline constexpr int kPreviewFormHeight = 7935; // client area, twips

} // namespace kestrova::form
