// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/main_form_design.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kestrova::form {
namespace {

// Holds the fixed layout of the main window, the VOB file picker and the preview as constant
// tables, one row for each control, and answers lookups in them. A control's index in its table is
// its position, the number by which the form code and the view refer to it. Names are turned into
// positions by one shared search, which throws for a name the table lacks. Containers are also
// given by name and must be rows of the same table. Positions of different windows must not be
// mixed, since each table counts from 0.
constexpr const char* kChangeDirectory = "Change Directory";

using enum Design;

// clang-format off
constexpr ControlDesign kDesign[] = {
    {"Frame7", Frame, "Options", nullptr, 5280, 5160, 3615, 2895, 52},
    {"frmEndOptions", Frame, "At the end", "Frame7", 120, 1800, 3375, 975, 57, "", true},
    {"OptionHibernate", OptionButton, "Hibernate", "frmEndOptions", 120, 600, 1335, 195, 60, "", true},
    {"OptionSuspend", OptionButton, "Suspend", "frmEndOptions", 1560, 240, 1335, 255, 59, "", true},
    {"OptionNothing", OptionButton, "Do nothing", "frmEndOptions", 120, 240, 1335, 255, 58, "", true, true},
    {"cckRunCompression", CheckBox, "Run compression", "Frame7", 240, 1440, 2175, 375, 56},
    {"cckRunReindexing", CheckBox, "Run reindexing", "Frame7", 240, 1080, 2655, 375, 55},
    {"cckRunDemultiplexing", CheckBox, "Run demultiplexing", "Frame7", 240, 720, 2415, 375, 54},
    {"cckSimulate", CheckBox, "Simulate and write commands", "Frame7", 240, 360, 2415, 375, 53},
    {"Frame5", Frame, "Demultiplexing", nullptr, 120, 2400, 4695, 1575, 10},
    {"txtProjectXPath", TextBox, "", "Frame5", 240, 1080, 4215, 285, 14},
    {"txtJavaPath", TextBox, "", "Frame5", 240, 480, 4215, 285, 12},
    {"Label4", Label, "Project&X.jar Full File Name", "Frame5", 240, 840, 4215, 255, 13},
    {"Label9", Label, "&Java.exe Full File Name", "Frame5", 240, 240, 4215, 255, 11},
    {"cmdSave", Button, "S&ave ...", nullptr, 1440, 8160, 1335, 375, 62},
    {"cmdLoad", Button, "&Load ...", nullptr, 120, 8160, 1215, 375, 61},
    {"CommonDialog1", FileDialog, "", nullptr, 0, 0, 0, 0, -1},
    {"Frame3", Frame, "Aspect Ratio", nullptr, 5280, 4080, 3615, 975, 47},
    {"txtARInput", TextBox, "", "Frame3", 240, 480, 1455, 285, 49},
    {"txtAROutput", TextBox, "", "Frame3", 1920, 480, 1335, 285, 51},
    {"Label18", Label, "&Input", "Frame3", 240, 240, 1335, 255, 48},
    {"Label17", Label, "O&utput", "Frame3", 1920, 240, 1335, 255, 50},
    {"Frame2", Frame, "Frames", nullptr, 5280, 2400, 3615, 1575, 42},
    {"txtStopOffset", RightAlignedTextBox, "", "Frame2", 1920, 600, 1335, 285, 46, "", true},
    {"txtStartOffset", RightAlignedTextBox, "", "Frame2", 240, 600, 1455, 285, 44, "", true},
    {"Label16", Label, "Stop &Offset", "Frame2", 1920, 360, 1335, 255, 45},
    {"Label15", Label, "Sta&rt Offset", "Frame2", 240, 360, 1335, 255, 43},
    {"Frame1", Frame, " Crop", nullptr, 5280, 120, 3615, 2175, 33, "Before Aspect Ratio Filter"},
    {"txtRight", RightAlignedTextBox, "", "Frame1", 1800, 825, 735, 285, 39, "", true},
    {"txtLeft", RightAlignedTextBox, "", "Frame1", 840, 825, 735, 285, 37, "", true},
    {"txtBottom", RightAlignedTextBox, "", "Frame1", 1320, 1200, 735, 285, 41, "", true},
    {"txtTop", RightAlignedTextBox, "", "Frame1", 1320, 480, 735, 285, 35, "", true},
    {"Label12", Label, "Rig&ht", "Frame1", 2760, 840, 735, 255, 38},
    {"Label11", Label, "L&eft", "Frame1", 240, 840, 735, 255, 36},
    {"Label14", CentredLabel, "&Bottom ", "Frame1", 1320, 1560, 735, 255, 40},
    {"Label13", CentredLabel, "To&p", "Frame1", 1320, 240, 735, 255, 34},
    {"cmdStart", Button, "&Start", nullptr, 2880, 8160, 1215, 375, 0},
    {"cmdPreview", Button, "Previe&w ...", nullptr, 5280, 8160, 1335, 375, 63},
    {"Frame4", Frame, "General Information", nullptr, 120, 120, 4695, 2175, 1},
    {"txtVOBFolder", TextBox, "", "Frame4", 240, 1080, 3735, 285, 5},
    {"txtTitle", TextBox, "", "Frame4", 240, 480, 4215, 285, 3, "", true},
    {"txtOutputFolder", TextBox, "", "Frame4", 240, 1680, 3735, 285, 8},
    {"cmdBrowseOutputFolder", PictureButton, "", "Frame4", 4080, 1680, 300, 315, 9, kChangeDirectory},
    {"cmdBrowseVOBFolder", PictureButton, "", "Frame4", 4080, 1080, 300, 315, 6, kChangeDirectory},
    {"Label21", Label, "&VOB Files Folder", "Frame4", 240, 840, 4215, 255, 4},
    {"Label20", Label, "&Title", "Frame4", 240, 240, 4215, 255, 2},
    {"Label19", Label, "Output &Folder", "Frame4", 240, 1440, 4215, 255, 7},
    {"Frame6", Frame, "VirtualDub Settings", nullptr, 120, 4080, 4695, 3975, 15},
    {"optWav", OptionButton, "Wav", "Frame6", 3840, 2280, 720, 255, 27},
    {"optAC3_3", OptionButton, "AC3 ch. 3", "Frame6", 2760, 2280, 1215, 255, 26},
    {"optAC3_2", OptionButton, "AC3 ch. 2", "Frame6", 1680, 2280, 1095, 255, 25},
    {"optAC3", OptionButton, "AC3", "Frame6", 960, 2280, 975, 255, 24},
    {"optMPA", OptionButton, "MP2", "Frame6", 240, 2280, 975, 255, 23, "", false, true},
    {"txtVirtualDubFolder", TextBox, "", "Frame6", 240, 2880, 4215, 285, 29},
    {"txtVirtualDubConfiguration", TextBox, "", "Frame6", 240, 3480, 3735, 285, 31},
    {"cmdBrowseVirtualDubConfiguration", PictureButton, "", "Frame6", 4080, 3480, 300, 315, 32, kChangeDirectory},
    {"txtDGIndexPath", TextBox, "", "Frame6", 240, 480, 4215, 285, 17},
    {"txtDGDecodePath", TextBox, "", "Frame6", 240, 1080, 4215, 285, 19},
    {"txtmpasourcePath", TextBox, "", "Frame6", 240, 1680, 4215, 285, 21},
    {"Label1", Label, "Audio T&ype", "Frame6", 240, 2040, 4215, 255, 22},
    {"Label6", Label, "Virtual&Dub Folder", "Frame6", 240, 2640, 4215, 255, 28},
    {"Label8", Label, "virtualdub.v&cf Full File Name", "Frame6", 240, 3240, 4215, 255, 30},
    {"Label5", Label, "D&GIndex.exe Full File Name", "Frame6", 240, 240, 4215, 255, 16},
    {"Label7", Label, "DGDecode.dll Full File &Name", "Frame6", 240, 840, 4215, 255, 18},
    {"Label10", Label, "&mpasource.dll Full File Name", "Frame6", 240, 1440, 4215, 255, 20},
};

// The last flag on cmdCancel is the one CancelButton looks for; no row of the other two tables
// sets it. Rows that stop earlier leave the remaining members at their defaults.
constexpr ControlDesign kVobFilesDesign[] = {
    {"cmdCancel", Button, "&Cancel", nullptr, 1680, 4920, 1215, 375, 2, "", false, false, true},
    {"cmdOK", Button, "&OK", nullptr, 3120, 4920, 1215, 375, 1},
    {"VobFilesList", CheckListBox, "", nullptr, 0, 0, 4455, 4785, 0},
};

// The slider has the focus when the window opens, so that the arrow and page keys move it.
constexpr ControlDesign kPreviewDesign[] = {
    {"picPicture", PictureArea, "", nullptr, 120, 120, 9660, 5400, 3},
    {"sldPosition", Slider, "", nullptr, 120, 5610, 9660, 450, 0},
    {"lblPosition", Label, "", nullptr, 120, 6090, 9660, 255, 4},
    {"cmdDetect", Button, "&Detect borders", nullptr, 120, 6420, 2295, 375, 1},
    {"cmdAspect", Button, "&Aspect from the stream", nullptr, 2535, 6420, 2895, 375, 2},
    {"lblOutput", Label, "", nullptr, 120, 6930, 9660, 255, 5},
    {"lblStatus", Label, "", nullptr, 120, 7245, 9660, 555, 6},
};
// clang-format on

} // namespace

// Reduces a design to what the settings walk tells apart. How a text box aligns its text makes no
// difference there, so txtTop and txtTitle both come out as TextBox.
ControlKind WalkKind(Design design) {
    switch (design) {
    case Design::TextBox:
    case Design::RightAlignedTextBox:
        return ControlKind::TextBox;
    case Design::CheckBox:
        return ControlKind::CheckBox;
    case Design::OptionButton:
        return ControlKind::OptionButton;
    // Frames, labels, buttons and the file dialog get a kind of their own instead of being left
    // out, because MainForm::Controls lists a control for each row and its indexes must equal the
    // positions here. A new design that holds a value needs its own case above, or it falls in
    // here without a compiler error.
    default:
        return ControlKind::Other;
    }
}

// The order of the rows is part of the contract: MainForm keeps its attention flags by this index
// and hands the controls to the settings walk in this order. The span's size is used as well, as
// the position of the VOB selection, one past the last control. A row added or moved shifts the
// positions after it, so callers should get them by name and not write them as numbers.
std::span<const ControlDesign> MainFormDesign() {
    return kDesign;
}

namespace {

// A linear search that compares whole names, with case, and returns the first match, so a name
// must occur only once in its table. The window text serves only the error message, as in "the
// preview has no control cmdStart".
int PositionIn(std::span<const ControlDesign> design, std::string_view name, const char* window) {
    const auto found = std::find_if(design.begin(), design.end(),
                                    [name](const auto& control) { return control.name == name; });
    if (found == design.end())
        throw std::invalid_argument(std::string(window) + " has no control " + std::string(name));
    // The distance from the first row is the position: in the main window Frame7 gives 0 and
    // OptionHibernate gives 2.
    return static_cast<int>(found - design.begin());
}

} // namespace

int MainFormPosition(std::string_view name) {
    return PositionIn(kDesign, name, "the main window");
}

// Goes up one level only; a caller that needs the outermost frame repeats the call until it gets
// nullptr. OptionHibernate leads to frmEndOptions, that to Frame7, and Frame7, which has no
// container, to nullptr. The result points into the caller's table, not to a copy, and lives as
// long as that table does.
const ControlDesign* ContainerOf(std::span<const ControlDesign> window,
                                 const ControlDesign& control) {
    if (control.container == nullptr)
        return nullptr;
    // The container is searched for in the window passed in, so a control paired with another
    // window's table throws here unless that table happens to have a row of the same name.
    return &window[static_cast<size_t>(PositionIn(window, control.container, "the window"))];
}

// The result is optional because 0 is a real position: in the picker cmdCancel is the first row,
// so the answer is 0, while the main window and the preview give nullopt. If several rows had the
// flag, the first would win.
std::optional<int> CancelButton(std::span<const ControlDesign> window) {
    const auto found = std::find_if(window.begin(), window.end(),
                                    [](const ControlDesign& control) { return control.cancel; });
    if (found == window.end())
        return std::nullopt;
    return static_cast<int>(found - window.begin());
}

// Valid only as an index into VobFilesFormDesign: cmdOK is 1 here, while 1 in the main window is
// frmEndOptions.
int VobFilesFormPosition(std::string_view name) {
    return PositionIn(kVobFilesDesign, name, "the VOB file picker");
}

std::span<const ControlDesign> VobFilesFormDesign() {
    return kVobFilesDesign;
}

// Throws std::invalid_argument for a name that is not in the preview's table, even if another
// window has it.
int PreviewFormPosition(std::string_view name) {
    return PositionIn(kPreviewDesign, name, "the preview");
}

// Like the other two spans, this one views a static table, so callers may keep it, and pointers to
// its rows, without copying.
std::span<const ControlDesign> PreviewFormDesign() {
    return kPreviewDesign;
}

} // namespace kestrova::form
