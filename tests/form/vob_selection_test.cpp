// SPDX-License-Identifier: GPL-2.0-or-later
// The VOB selection kept with the other values and shown on the VOB folder's label.
#include "form_fixture.h"

#include "common/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace kestrova::form {
namespace {

using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Takes the chosen VOB files through Form_Unload and Form_Load by way of a settings file in a
// temporary folder, and checks how Label21 counts them. On loading, a selection comes back only if
// the stored folder holds every file it names; otherwise it becomes empty, and with no stored line
// the present one stays. The restore cases compare the form's selection, the tool tip, the current
// values and the label, which must all agree.
class VobSelectionTest : public testing::FormTest {
protected:
    VobSelectionTest() {
        // VTS_01_4.VOB and VTS_09_1.VOB, which tests below name, are left out on purpose: they
        // stand for files that are not there.
        for (const char* name : {"VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_3.VOB"})
            WriteBytes(dvd / name, "");
        services.settingsFile = settings / "Kestrova.ini";
    }
    // A settings file that names the dvd folder, with the given selection line after it.
    void WriteSettings(const std::string& selectionLine) {
        // The selection line brings its own line end; an empty one gives a file without the
        // VOBSelection key.
        WriteBytes(services.settingsFile,
                   "[MainForm]\r\ntxtVOBFolder=" + dvd.Path().string() + "\r\n" + selectionLine);
    }
    std::string Label() { return view["Label21"].text; }

    TempFolder dvd;
    TempFolder settings;
};

TEST_F(VobSelectionTest, IsStoredWithTheOtherValuesAsTheToolTipHoldsIt) {
    view["txtVOBFolder"].text = dvd.Path().string();
    form.SetVobSelection("VTS_01_1.VOB;VTS_01_3.VOB");
    form.Form_Unload();
    // Matching both lines as one string also fixes their order: VOBSelection comes straight after
    // txtmpasourcePath. An empty value is written as a marker, not as nothing, and the second
    // unload expects the same for an emptied selection.
    EXPECT_THAT(ReadBytes(services.settingsFile),
                HasSubstr("txtmpasourcePath=#&# Empty #&#\r\nVOBSelection=VTS_01_1.VOB;"
                          "VTS_01_3.VOB\r\n"));
    form.SetVobSelection("");
    form.Form_Unload();
    EXPECT_THAT(ReadBytes(services.settingsFile), HasSubstr("VOBSelection=#&# Empty #&#\r\n"));
}

struct RestoreCase {
    const char* what;
    const char* stored; // the line in the file
    const char* restored;
    const char* label;
};

void PrintTo(const RestoreCase& c, std::ostream* out) {
    *out << c.what;
}

class VobSelectionRestoreTest : public VobSelectionTest,
                                public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(VobSelectionRestoreTest, IsRestoredWhileTheFolderHoldsItsFiles) {
    // Differs from every stored selection, so a load that changes nothing is told apart from one
    // that restores or empties.
    form.SetVobSelection("VTS_09_1.VOB");
    WriteSettings(GetParam().stored);
    form.Form_Load();
    EXPECT_EQ(form.VobSelection(), GetParam().restored);
    EXPECT_EQ(view["txtVOBFolder"].toolTip, GetParam().restored);
    EXPECT_EQ(form.Current().VOBSelection, GetParam().restored);
    EXPECT_EQ(Label(), GetParam().label);
}

// With VTS_01_4.VOB missing the whole selection is dropped, although VTS_01_1.VOB is there: it is
// never cut down to the files that remain. The label says "no files" for none and uses the
// singular for one.
INSTANTIATE_TEST_SUITE_P(
    Files, VobSelectionRestoreTest,
    ::testing::Values(RestoreCase{"every file there", "VOBSelection=VTS_01_1.VOB;VTS_01_2.VOB\r\n",
                                  "VTS_01_1.VOB;VTS_01_2.VOB",
                                  "&VOB Files Folder \u2013 2 files chosen"},
                      RestoreCase{"one file", "VOBSelection=VTS_01_3.VOB\r\n", "VTS_01_3.VOB",
                                  "&VOB Files Folder \u2013 1 file chosen"},
                      RestoreCase{"one of its files gone",
                                  "VOBSelection=VTS_01_1.VOB;VTS_01_4.VOB\r\n", "",
                                  "&VOB Files Folder \u2013 no files chosen"},
                      RestoreCase{"stored empty", "VOBSelection=#&# Empty #&#\r\n", "",
                                  "&VOB Files Folder \u2013 no files chosen"},
                      RestoreCase{"a file written before the key, which changes nothing", "",
                                  "VTS_09_1.VOB", "&VOB Files Folder \u2013 1 file chosen"}));

TEST_F(VobSelectionTest, IsRestoredAsNoneWhenTheFolderIsGone) {
    // Nothing creates the folder "missing". The file named does exist in dvd, so only the stored
    // folder can decide the result.
    WriteBytes(services.settingsFile, "[MainForm]\r\ntxtVOBFolder=" + (dvd / "missing") +
                                          "\r\nVOBSelection=VTS_01_1.VOB\r\n");
    form.Form_Load();
    EXPECT_EQ(form.VobSelection(), "");
}

TEST_F(VobSelectionTest, TheLabelCountsTheFilesChosenFromTheStart) {
    EXPECT_EQ(Label(), "&VOB Files Folder \u2013 no files chosen");
    // Four names count as 4 although only three of the files exist: the label counts the names in
    // the selection, not files on disk.
    form.SetVobSelection("VTS_01_1.VOB;VTS_01_2.VOB;VTS_01_3.VOB;VTS_01_4.VOB");
    EXPECT_EQ(Label(), "&VOB Files Folder \u2013 4 files chosen");
}

} // namespace
} // namespace kestrova::form
