// SPDX-License-Identifier: GPL-2.0-or-later
#include "form_fixture.h"

#include "common/scripted_box.h"
#include "common/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrova::form {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;
using testing::WriteBytes;

// Presses the form's browse buttons with scripted answers in place of real dialogs. A test queues
// the answers in services before the click, then reads which folders or files were asked for, what
// the field holds and whether the picker for VOB files opened. The configuration file has a table
// of cases of its own, because its answer counts only if the file exists. The last test swaps the
// dialogs for ones that throw and looks at the message each handler shows.
class BrowseTest : public testing::FormTest {
protected:
    // Made anew for each test. As a member of the derived class it is destroyed, and the folder
    // removed, before the form and view of the base fixture go.
    TempFolder folder;
};

TEST_F(BrowseTest, ACancelledVobFolderBrowseKeepsTheFieldAndTheSelection) {
    view["txtVOBFolder"].text = "dvd";
    form.SetVobSelection("VTS_01_1.VOB;VTS_01_2.VOB");
    // An empty string is how the folder dialog reports a cancel; the file dialog uses an empty
    // optional instead.
    services.folderAnswers = {""};

    Click("cmdBrowseVOBFolder");

    EXPECT_THAT(services.foldersAsked, ElementsAre("dvd"));
    EXPECT_EQ(view["txtVOBFolder"].text, "dvd");
    EXPECT_EQ(view["txtVOBFolder"].toolTip, "VTS_01_1.VOB;VTS_01_2.VOB");
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr);
    EXPECT_TRUE(view.pickers.empty());
}

TEST_F(BrowseTest, AChosenVobFolderFillsTheFieldAndOpensThePickerWhichClearsTheSelection) {
    WriteBytes(folder / "VTS_01_1.VOB", "");
    // A selection from an earlier folder, there so that its clearing can be seen: it must outlast
    // the handler and be gone once the picker is open.
    form.SetVobSelection("VTS_09_1.VOB");
    services.folderAnswers = {folder.Path().string()};

    // Pressed through the form itself, so that the work the handler puts off stays waiting until
    // RunLater. The checks between the two see the state after the handler but before the picker.
    form.Click(Position("cmdBrowseVOBFolder"));
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr) << "the picker opens after the handler";
    EXPECT_EQ(view["txtVOBFolder"].toolTip, "VTS_09_1.VOB");
    view.RunLater();

    EXPECT_THAT(services.foldersAsked, ElementsAre("")) << "an empty field preselects nothing";
    EXPECT_EQ(view["txtVOBFolder"].text, folder.Path().string());
    ASSERT_NE(form.OpenVobFilesForm(), nullptr);
    ASSERT_EQ(view.pickers.size(), 1u);
    EXPECT_TRUE(view.pickers.back()->shown);
    EXPECT_EQ(view["txtVOBFolder"].toolTip, "");
}

TEST_F(BrowseTest, ChoosingTheFolderAlreadyInTheFieldStillOpensThePicker) {
    view["txtVOBFolder"].text = folder.Path().string();
    form.SetVobSelection("VTS_01_1.VOB");
    // The answer equals the text already in the field. A picker that opened only when the text
    // changes would stay shut here.
    services.folderAnswers = {folder.Path().string()};

    Click("cmdBrowseVOBFolder");

    EXPECT_NE(form.OpenVobFilesForm(), nullptr);
    EXPECT_EQ(view["txtVOBFolder"].toolTip, "");
}

TEST_F(BrowseTest, TheOutputFolderBrowseFillsOnlyItsFieldAndOpensNothing) {
    view["txtOutputFolder"].text = "out";
    // One answer for each click: the first cancels and leaves "out" standing, the second replaces
    // it. That is why the dialog is asked with "out" both times.
    services.folderAnswers = {"", "films"};

    Click("cmdBrowseOutputFolder");
    EXPECT_EQ(view["txtOutputFolder"].text, "out");
    Click("cmdBrowseOutputFolder");
    EXPECT_EQ(view["txtOutputFolder"].text, "films");

    EXPECT_THAT(services.foldersAsked, ElementsAre("out", "out"));
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr);
}

// One row of the table: the field before the click, the dialog's answer and the field afterwards.
// The three texts may hold marks, which Resolve turns into paths.
struct ConfigurationCase {
    const char* what;
    const char* field;                 // "@" stands for the existing file
    std::optional<std::string> answer; // the same; nothing cancels
    const char* expected;
};

// Names the case in test listings by what it does.
void PrintTo(const ConfigurationCase& c, std::ostream* out) {
    *out << c.what;
}

class ConfigurationBrowseTest : public BrowseTest,
                                public ::testing::WithParamInterface<ConfigurationCase> {
protected:
    // The table is built before any test has its folder, so it cannot hold real paths. "@" becomes
    // the path of x264.vcf, which the test writes, and "@missing" that of gone.vcf, which it does
    // not; other text, the empty one included, stays as it is.
    std::string Resolve(const std::string& text) {
        return text == "@" ? folder / "x264.vcf" : text == "@missing" ? folder / "gone.vcf" : text;
    }
};

TEST_P(ConfigurationBrowseTest, KeepsTheFieldUnlessAnExistingFileComesBack) {
    WriteBytes(folder / "x264.vcf", "VirtualDub.video.SetCompression();\r\n");
    const ConfigurationCase& c = GetParam();
    view["txtVirtualDubConfiguration"].text = Resolve(c.field);
    // The answer is resolved only if there is one; an empty optional goes through unchanged and
    // cancels.
    services.fileAnswers = {c.answer ? std::optional(Resolve(*c.answer)) : std::nullopt};

    Click("cmdBrowseVirtualDubConfiguration");

    ASSERT_EQ(services.filesAsked.size(), 1u);
    EXPECT_EQ(services.filesAsked[0].kind, FileRequest::Open);
    EXPECT_EQ(services.filesAsked[0].filter,
              "VirtualDub configurations (*.vcf)|*.vcf|All files (*.*)|*.*");
    // This holds for a missing file as well: with "@missing" in the field the dialog is still
    // offered the path of gone.vcf.
    EXPECT_EQ(services.filesAsked[0].fileName, Resolve(c.field)) << "the field is proposed";
    EXPECT_EQ(view["txtVirtualDubConfiguration"].text, Resolve(c.expected)) << c.what;
}

// In the last row the dialog is not cancelled but returns gone.vcf, which does not exist, so
// "old.vcf" stays. The row before it differs in that the file returned is there, and the field
// takes it.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConfigurationBrowseTest,
    ::testing::Values(
        ConfigurationCase{"cancel with an existing file", "@", std::nullopt, "@"},
        ConfigurationCase{"cancel with an empty field", "", std::nullopt, ""},
        ConfigurationCase{"cancel with a missing file", "@missing", std::nullopt, "@missing"},
        ConfigurationCase{"an existing file chosen", "", "@", "@"},
        ConfigurationCase{"a typed name of no file", "old.vcf", "@missing", "old.vcf"}));

// Each handler answers its own failures, under its own name.
TEST(BrowseHandlers, ReportFailuresUnderTheirOwnNames) {
    testing::FakeMainView view;
    testing::ScriptedServices scripted;
    MainFormServices services = scripted.Services();
    // Both dialogs are replaced before the form receives the services. They throw the same
    // failure, so only the procedure name tells one handler's message from another's.
    services.BrowseFolder = [](const std::string&, WindowHandle,
                               const std::string&) -> std::string {
        throw Failure(76, "Path not found");
    };
    services.ChooseFile = [](const FileRequest&) -> std::optional<std::string> {
        throw Failure(76, "Path not found");
    };
    MainForm form(view, services);
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdBrowseVOBFolder", "cmdBrowseVOBFolder_Click"},
        {"cmdBrowseOutputFolder", "cmdBrowseOutputFolder_Click"},
        {"cmdBrowseVirtualDubConfiguration", "cmdBrowseVirtualDubConfiguration_Click"},
        {"cmdLoad", "cmdLoad_Click"},
        {"cmdSave", "cmdSave_Click"},
    };
    for (const auto& [button, procedure] : buttons) {
        // A new box for each button, so that the single message expected belongs to this press.
        testing::ScriptedBox box;
        form.Click(MainFormPosition(button));
        ASSERT_EQ(box.Shown().size(), 1u) << button;
        // The match ends at ", line " and leaves out the number, so moving code inside a handler
        // does not break the test.
        EXPECT_THAT(box.Shown()[0].text,
                    ::testing::HasSubstr(std::string("in module MainForm procedure ") + procedure +
                                         ", line "));
    }
}

} // namespace
} // namespace kestrova::form
