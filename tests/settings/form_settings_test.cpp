// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/form_settings.h"

#include "common/temp_folder.h"
#include "fake_window.h"
#include "support/error_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using IniFile::LoadFormSettings;
using IniFile::SaveFormSettings;
using testing::FakeControl;
using testing::FakeWindow;
using testing::MainFormWindow;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The values of every control, to see what a restore changed.
std::vector<std::string> Values(const FakeWindow& window) {
    // One string per control, such as "txtTitle:Film:0:off", in the walk's order, so a failed
    // comparison names the control that differs. Click counts are left out, since a restore may
    // click buttons that the stored window never had clicked.
    std::vector<std::string> values;
    for (const FakeControl& control : window.All())
        values.push_back(control.info.name + ":" + control.text + ":" +
                         std::to_string(control.check) + ":" + (control.selected ? "on" : "off"));
    return values;
}

// The main window as a user may have left it.
FakeWindow FilledMainForm() {
    // The values are written straight into the controls, past SetText and SetSelected, so nothing
    // is logged as set and no click is counted.
    FakeWindow window = MainFormWindow();
    window["txtTitle"].text = "Film";
    window["txtVOBFolder"].text = "/media/dvd/VIDEO_TS";
    // The outer blanks matter: they must come back from the file, which is why the value is stored
    // in quotes.
    window["txtStartOffset"].text = " 25 ";
    window["cckSimulate"].check = 2;
    window["cckRunDemultiplexing"].check = 1;
    // The exclusion within a group lives in SetSelected, which is not called here, so each group
    // needs its old button turned off by hand as well as its new one turned on.
    window["OptionNothing"].selected = false;
    window["OptionSuspend"].selected = true;
    window["optMPA"].selected = false;
    window["optAC3"].selected = true;
    return window;
}

// The order is that of the window's walk, not that of the screen or the alphabet. An empty text is
// stored as a marker, a text with outer blanks in quotes, a check box as its number and an option
// button as 0 or 1. Controls of other kinds get no line.
const char* const kFilledMainFormFile = "[MainForm]\r\n"
                                        "OptionHibernate=0\r\n"
                                        "OptionSuspend=1\r\n"
                                        "OptionNothing=0\r\n"
                                        "cckRunCompression=0\r\n"
                                        "cckRunReindexing=0\r\n"
                                        "cckRunDemultiplexing=1\r\n"
                                        "cckSimulate=2\r\n"
                                        "txtProjectXPath=#&# Empty #&#\r\n"
                                        "txtJavaPath=#&# Empty #&#\r\n"
                                        "txtARInput=#&# Empty #&#\r\n"
                                        "txtAROutput=#&# Empty #&#\r\n"
                                        "txtStopOffset=#&# Empty #&#\r\n"
                                        "txtStartOffset=\" 25 \"\r\n"
                                        "txtRight=#&# Empty #&#\r\n"
                                        "txtLeft=#&# Empty #&#\r\n"
                                        "txtBottom=#&# Empty #&#\r\n"
                                        "txtTop=#&# Empty #&#\r\n"
                                        "txtVOBFolder=/media/dvd/VIDEO_TS\r\n"
                                        "txtTitle=Film\r\n"
                                        "txtOutputFolder=#&# Empty #&#\r\n"
                                        "optWav=0\r\n"
                                        "optAC3_3=0\r\n"
                                        "optAC3_2=0\r\n"
                                        "optAC3=1\r\n"
                                        "optMPA=0\r\n"
                                        "txtVirtualDubFolder=#&# Empty #&#\r\n"
                                        "txtVirtualDubConfiguration=#&# Empty #&#\r\n"
                                        "txtDGIndexPath=#&# Empty #&#\r\n"
                                        "txtDGDecodePath=#&# Empty #&#\r\n"
                                        "txtmpasourcePath=#&# Empty #&#\r\n";

// The temporary folder starts without the file, so the store has to make the file and its section.
// Comparing bytes also pins the line ends and the lack of a blank line at either end.
TEST(SaveFormSettings, NewFileHoldsTheThirtyKeysInTheWindowsOrder) {
    TempFolder temp;
    FakeWindow window = FilledMainForm();
    SaveFormSettings(window, temp / "settings.ini");
    EXPECT_EQ(ReadBytes(temp / "settings.ini"), kFilledMainFormFile);
}

// The second store has to find each key the first one wrote, quoted and marked values included,
// and replace it where it stands. Appending instead would double the section.
TEST(SaveFormSettings, StoringTwiceGivesTheFileOfStoringOnce) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    const std::string other = "; kept\r\n[Other]\r\ntxtTitle=other\r\n";
    // The first round starts from an empty file, the second from one with a comment and a foreign
    // section. That section also has a txtTitle, which must not be mistaken for the window's own.
    for (const std::string& before : {std::string(), other}) {
        WriteBytes(file, before);
        FakeWindow window = FilledMainForm();
        SaveFormSettings(window, file);
        const std::string once = ReadBytes(file);
        SaveFormSettings(window, file);
        EXPECT_EQ(ReadBytes(file), once);
        // A section the file lacks goes to its end, after everything that was there, so the
        // expected bytes are simply the two parts joined.
        EXPECT_EQ(once, before + kFilledMainFormFile);
    }
}

TEST(SaveFormSettings, ReplacesTheWindowsKeysAndKeepsEverythingElse) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    // This file ends its lines with a bare line feed, spells the key in other case with blanks
    // around the equals sign, and holds a key whose control is gone.
    WriteBytes(file, "[MainForm]\nTXTTITLE = old\nlblGone=1\n\n[Other]\ntxtTitle=other\n");
    std::vector<FakeControl> controls(4);
    controls[0].info = {ControlKind::TextBox, "txtTitle", std::nullopt};
    // A control of this kind has no value to store, so no Frame1 line may appear in the result.
    controls[1].info = {ControlKind::Other, "Frame1", std::nullopt};
    controls[2].info = {ControlKind::CheckBox, "cckFlag", std::nullopt};
    controls[3].info = {ControlKind::OptionButton, "optA", std::nullopt};
    controls[0].text = "new";
    controls[3].selected = true;
    FakeWindow window("MainForm", std::move(controls));
    SaveFormSettings(window, file);
    // The old title line is replaced in its place, with the window's spelling and no blanks. The
    // two new keys go after the section's last key but before the blank line, and they take over
    // the file's line feed. The unknown lblGone and the other section stay.
    EXPECT_EQ(ReadBytes(file), "[MainForm]\ntxtTitle=new\nlblGone=1\ncckFlag=0\noptA=1\n"
                               "\n[Other]\ntxtTitle=other\n");
}

TEST(LoadFormSettings, RestoresWhatWasStored) {
    TempFolder temp;
    FakeWindow stored = FilledMainForm();
    SaveFormSettings(stored, temp / "settings.ini");
    // The second window starts with the values of a new one, so whatever matches the filled window
    // beyond those can only have come from the file.
    FakeWindow restored = MainFormWindow();
    LoadFormSettings(restored, temp / "settings.ini");
    EXPECT_EQ(Values(restored), Values(stored));
}

// Names must match whole but in any case: MainForm2 and txtTitle2 are not the window's, while
// [mainform] and txttitle are. Of two equal sections only the first counts, so txtLeft=4 in the
// second is not seen.
TEST(LoadFormSettings, KeysThatAreMissingLeaveTheirControls) {
    const struct {
        const char* name;
        const char* file;
        std::vector<std::pair<const char*, const char*>> changed; // control, its new text
    } cases[] = {
        {"no section of the window", "[Other]\r\ntxtTitle=x\r\n[MainForm2]\r\ntxtTitle=y\r\n", {}},
        {"none of the window's keys", "[MainForm]\r\nFrame7=1\r\nLabel4=x\r\ntxtTitle2=x\r\n", {}},
        {"some keys",
         "[mainform]\r\ntxttitle=Film\r\ntxtTop=8\r\nLabel4=x\r\n",
         {{"txtTitle", "Film"}, {"txtTop", "8"}}},
        {"keys of a later equal section",
         "[MainForm]\r\ntxtTop=8\r\n[MainForm]\r\ntxtLeft=4\r\n",
         {{"txtTop", "8"}}},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        WriteBytes(temp / "settings.ini", c.file);
        // Both windows start filled, not new, so a control that was wrongly cleared for want of a
        // key would show up as a difference.
        FakeWindow expected = FilledMainForm();
        for (const auto& [name, text] : c.changed)
            expected[name].text = text;
        FakeWindow window = FilledMainForm();
        LoadFormSettings(window, temp / "settings.ini");
        EXPECT_EQ(Values(window), Values(expected)) << c.name;
    }
}

// The stored marker and a bare "txtTitle=" mean the same. A key that is there but empty clears its
// control, unlike a missing key, which leaves it alone.
TEST(LoadFormSettings, EmptyValuesClearEveryKind) {
    TempFolder temp;
    for (const char* empty : {"#&# Empty #&#", ""}) {
        WriteBytes(temp / "settings.ini", std::string("[MainForm]\r\ntxtTitle=") + empty +
                                              "\r\ncckSimulate=" + empty +
                                              "\r\nOptionSuspend=" + empty + "\r\n");
        // In the filled window these three controls hold "Film", 2 and on, so each of them has
        // something to lose.
        FakeWindow window = FilledMainForm();
        LoadFormSettings(window, temp / "settings.ini");
        EXPECT_EQ(window["txtTitle"].text, "") << empty;
        EXPECT_EQ(window["cckSimulate"].check, 0) << empty;
        EXPECT_FALSE(window["OptionSuspend"].selected) << empty;
    }
}

// Only the number at the start of the text counts, so "1abc" gives 1 and "abc" gives 0;
// hexadecimal and exponent forms are read too. Halves go to the even neighbour: 1.5 and 2.5 both
// become 2, while 0.5 becomes 0.
TEST(LoadFormSettings, CheckBoxTakesTheRoundedLeadingNumber) {
    const struct {
        const char* text;
        CheckValue state;
    } cases[] = {
        {"1", 1},    {"2", 2},   {"1.5", 2},  {"2.5", 2}, {"0.5", 0},
        {"-0.5", 0}, {"0", 0},   {"abc", 0},  {" 1 ", 1}, {"1abc", 1},
        {"&H2", 2},  {"0.6", 1}, {"1.49", 1}, {"2E0", 2}, {"#&# empty #&#", 0},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        WriteBytes(temp / "settings.ini", std::string("[MainForm]\r\ncckSimulate=") + c.text);
        FakeWindow window = MainFormWindow();
        // The box starts with a state other than the expected one, so a value that was skipped
        // could not pass for one that was read.
        window["cckSimulate"].check = c.state == 0 ? 1 : 0;
        LoadFormSettings(window, temp / "settings.ini");
        EXPECT_EQ(window["cckSimulate"].check, c.state) << c.text;
    }
}

// Rounding comes first, then the 16-bit range, then the states 0 to 2. So -32768.5 rounds to the
// even -32768, which fits and fails as a state with 380, while 32767.5 rounds to 32768 and
// overflows with 6. Likewise 2.6 becomes 3 and is refused.
TEST(LoadFormSettings, RefusedCheckBoxValueCostsOnlyItself) {
    const struct {
        const char* text;
        int32_t failure;
    } cases[] = {
        {"3", 380},   {"-1", 380},   {"2.6", 380},   {"32767", 380}, {"-32768.5", 380},
        {"32768", 6}, {"-32769", 6}, {"32767.5", 6}, {"1E10", 6},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        // The bad value sits in the middle of the walk, with good ones before and after it, to
        // show that the restore goes on past it.
        WriteBytes(temp / "settings.ini", std::string("[MainForm]\r\n"
                                                      "OptionHibernate=1\r\n"
                                                      "cckRunCompression=1\r\n"
                                                      "cckRunReindexing=") +
                                              c.text +
                                              "\r\n"
                                              "cckRunDemultiplexing=1\r\n"
                                              "txtTitle=Film\r\n");
        FakeWindow window = MainFormWindow();
        try {
            // The failure may only be raised once the walk is done, or the later controls would
            // miss their values.
            LoadFormSettings(window, temp / "settings.ini");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Info().number, c.failure) << c.text;
            // The description ends with the control's name, so the user can tell which key was
            // refused.
            EXPECT_TRUE(failure.Info().description.ends_with(": cckRunReindexing"))
                << failure.Info().description;
        }
        EXPECT_TRUE(window["OptionHibernate"].selected) << c.text;
        EXPECT_EQ(window["cckRunCompression"].check, 1) << c.text;
        // The box keeps the 0 it was created with. The fake also reports a test failure if a state
        // outside 0 to 2 ever reaches SetCheckState.
        EXPECT_EQ(window["cckRunReindexing"].check, 0) << c.text;
        EXPECT_EQ(window["cckRunDemultiplexing"].check, 1) << c.text;
        EXPECT_EQ(window["txtTitle"].text, "Film") << c.text;
    }
}

// Here 7 is refused with 380 and 99999 would overflow with 6. Just one failure can be thrown, and
// it is that of the earlier control; the second one is dropped.
TEST(LoadFormSettings, SeveralRefusedValuesAreRaisedOnceByTheFirst) {
    TempFolder temp;
    WriteBytes(temp / "settings.ini", "[MainForm]\r\ncckRunCompression=7\r\ncckSimulate=99999\r\n"
                                      "txtTitle=Film\r\n");
    FakeWindow window = MainFormWindow();
    try {
        LoadFormSettings(window, temp / "settings.ini");
        ADD_FAILURE() << "nothing was refused";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Info().number, 380);
        EXPECT_EQ(failure.Info().description, "Invalid property value: cckRunCompression");
    }
    EXPECT_EQ(window["txtTitle"].text, "Film");
}

// Unlike a check box, an option button does not round: 0.1 selects it, though a check box would
// take it as 0. Nor is there a range to overflow, so even 1E400 selects.
TEST(LoadFormSettings, OptionButtonIsSelectedByANumberOtherThanZero) {
    const struct {
        const char* text;
        bool selected;
    } cases[] = {
        {"1", true},     {"-1", true},   {"0.1", true},  {"  2", true},
        {"1E400", true}, {"0", false},   {"abc", false}, {"#&# Empty #&#", false},
        {"", false},     {"0.0", false},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        WriteBytes(temp / "settings.ini", std::string("[MainForm]\r\noptWav=") + c.text);
        FakeWindow window = MainFormWindow();
        // Starting from the opposite state makes sure that the key, not the window's default,
        // decides the result.
        window["optWav"].selected = !c.selected;
        LoadFormSettings(window, temp / "settings.ini");
        EXPECT_EQ(window["optWav"].selected, c.selected) << c.text;
    }
}

TEST(LoadFormSettings, OptionGroupsTakeTheLastSelectionOfTheWalk) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    // The file selects two buttons of one group and none of the audio group, states that a real
    // window could not have stored for the first.
    WriteBytes(file, "[MainForm]\r\nOptionHibernate=1\r\nOptionSuspend=0\r\nOptionNothing=1\r\n"
                     "optWav=0\r\noptAC3_3=0\r\noptAC3_2=0\r\noptAC3=0\r\noptMPA=0\r\n");
    FakeWindow window = MainFormWindow();
    LoadFormSettings(window, file);
    EXPECT_TRUE(window["OptionNothing"].selected);
    EXPECT_FALSE(window["OptionHibernate"].selected);
    // One click shows that OptionHibernate really was selected on the way and lost its selection
    // when OptionNothing came later in the walk.
    EXPECT_EQ(window["OptionHibernate"].clicks, 1);
    for (const char* audio : {"optWav", "optAC3_3", "optAC3_2", "optAC3", "optMPA"})
        EXPECT_FALSE(window[audio].selected) << audio;
}

// A window with a control array opt(0), opt(12) beside a plain text box and a control
// whose negative index makes it no array member.
FakeWindow WindowWithArray() {
    // The two members sit in different groups, so selecting one does not clear the other.
    std::vector<FakeControl> controls(4);
    controls[0].info = {ControlKind::OptionButton, "opt", 0};
    controls[1].info = {ControlKind::OptionButton, "opt", 12};
    controls[2].info = {ControlKind::TextBox, "txtName", std::nullopt};
    controls[3].info = {ControlKind::CheckBox, "cckFlag", -1};
    controls[0].group = "a";
    controls[1].group = "b";
    controls[1].selected = true;
    controls[2].text = "x";
    return FakeWindow("Picker", std::move(controls));
}

// The index follows the name directly, as in opt0 and opt12. The index -1 adds nothing, so that
// control's key stays cckFlag.
TEST(FormSettings, ArrayMembersAreKeyedByNameAndIndex) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    FakeWindow window = WindowWithArray();
    SaveFormSettings(window, file);
    EXPECT_EQ(ReadBytes(file), "[Picker]\r\nopt0=0\r\nopt12=1\r\ntxtName=x\r\ncckFlag=0\r\n");

    // A bare opt belongs to neither member: were it taken for opt(0), that button would come out
    // selected.
    WriteBytes(file, "[Picker]\r\nopt=1\r\nopt12=0\r\ncckFlag=1\r\n");
    LoadFormSettings(window, file);
    // Looking up by name alone would return the first member for both checks, so Member is used
    // with the index.
    EXPECT_FALSE(window.Member("opt", 0).selected);
    EXPECT_FALSE(window.Member("opt", 12).selected);
    EXPECT_EQ(window["cckFlag"].check, 1);
}

} // namespace
} // namespace kestrova
