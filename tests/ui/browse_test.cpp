/*
 * Clicks the main form's browse buttons and checks what the dialogs were asked and what their
 * answers do to the fields. A scripted desktop takes the place of the real dialogs: a test queues
 * answers, clicks through the window driver, then reads the recorded requests and the form's
 * state. Cancelled, repeated and unusable answers are covered as well as good ones. The last test
 * replaces the dialog services with ones that throw, to see under which procedure name each button
 * reports its failure.
 */
#include "ui/main_form.h"

#include "common/scripted_box.h"
#include "common/temp_folder.h"
#include "scripted_desktop.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrova::ui {
namespace {

using ::testing::ElementsAre;
using testing::ScriptedDesktop;
using testing::TempFolder;
using testing::WindowDriver;
using testing::WriteBytes;

// The order of the members matters: the form is built from the desktop's services and the driver
// from the form, so each must be declared after what it uses. Destruction runs the other way
// round, which keeps the desktop alive for as long as the form.
class BrowseTest : public ::testing::Test {
protected:
    BrowseTest() { form.show(); }

    TempFolder folder;
    ScriptedDesktop desktop;
    MainForm form{desktop.Services()};
    WindowDriver window{form};
};

// An empty answer is how the folder dialog reports a cancel. The folder in the field must have
// been offered as the starting point all the same.
TEST_F(BrowseTest, ACancelledVobFolderBrowseKeepsTheFieldAndTheSelection) {
    window.SetText("txtVOBFolder", "/media/dvd/VIDEO_TS");
    // The selected VOB files are kept in the box's tool tip, separated by semicolons; VobSelection
    // reads them back.
    window.Box("txtVOBFolder").setToolTip("VTS_01_1.VOB;VTS_01_2.VOB");
    desktop.folderAnswers = {""};

    window.Click("cmdBrowseVOBFolder");

    EXPECT_THAT(desktop.foldersAsked, ElementsAre("/media/dvd/VIDEO_TS"));
    EXPECT_EQ(window.Text("txtVOBFolder"), "/media/dvd/VIDEO_TS");
    EXPECT_EQ(window.VobSelection(), "VTS_01_1.VOB;VTS_01_2.VOB");
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr);
}

TEST_F(BrowseTest, AChosenVobFolderFillsTheFieldAndOpensThePickerWhichClearsTheSelection) {
    WriteBytes(folder / "VTS_01_1.VOB", "");
    // A selection from before, naming a file that is not in the new folder; without it the final
    // check for an empty selection would prove nothing.
    window.Box("txtVOBFolder").setToolTip("VTS_09_1.VOB");
    desktop.folderAnswers = {folder.Path().string()};

    window.Click("cmdBrowseVOBFolder");

    EXPECT_THAT(desktop.foldersAsked, ElementsAre("")) << "an empty field preselects nothing";
    EXPECT_EQ(window.Text("txtVOBFolder"), folder.Path().string());
    // Stops the test here if no picker opened, since the checks after it describe the state with
    // the picker open.
    ASSERT_NE(form.OpenVobFilesForm(), nullptr);
    EXPECT_TRUE(form.isEnabled()) << "the picker leaves the window usable";
    EXPECT_EQ(window.VobSelection(), "");
}

// Putting the same text into a line edit signals no change, so the picker must open because of the
// answer and not because the field changed.
TEST_F(BrowseTest, ChoosingTheFolderAlreadyInTheFieldStillOpensThePicker) {
    window.SetText("txtVOBFolder", folder.Path().string());
    window.Box("txtVOBFolder").setToolTip("VTS_01_1.VOB");
    desktop.folderAnswers = {folder.Path().string()};

    window.Click("cmdBrowseVOBFolder");

    EXPECT_NE(form.OpenVobFilesForm(), nullptr);
    EXPECT_EQ(window.VobSelection(), "");
}

// The answers are used in order: the first click gets the cancel, the second "/srv/films". Both
// requests show "/srv/out", because the cancel left the field alone and the second request was
// made before the field was filled.
TEST_F(BrowseTest, TheOutputFolderBrowseFillsOnlyItsFieldAndOpensNothing) {
    window.SetText("txtOutputFolder", "/srv/out");
    desktop.folderAnswers = {"", "/srv/films"};

    window.Click("cmdBrowseOutputFolder");
    EXPECT_EQ(window.Text("txtOutputFolder"), "/srv/out");
    window.Click("cmdBrowseOutputFolder");
    EXPECT_EQ(window.Text("txtOutputFolder"), "/srv/films");

    EXPECT_THAT(desktop.foldersAsked, ElementsAre("/srv/out", "/srv/out"));
    EXPECT_EQ(form.OpenVobFilesForm(), nullptr);
}

// The field's text before the click, the dialog's answer and the text expected afterwards. Each
// goes through Resolve, as the temporary folder's path is not known when the cases are listed.
struct ConfigurationCase {
    const char* what;
    const char* field;                 // "@" stands for the existing file
    std::optional<std::string> answer; // the same; nothing cancels
    const char* expected;
};

class ConfigurationBrowseTest : public BrowseTest,
                                public ::testing::WithParamInterface<ConfigurationCase> {
protected:
    // Only a text that is exactly "@" or "@missing" is replaced; "old.vcf" and the empty text pass
    // unchanged. No test creates gone.vcf, so "@missing" gives a full path to no file.
    std::string Resolve(const std::string& text) {
        return text == "@" ? folder / "x264.vcf" : text == "@missing" ? folder / "gone.vcf" : text;
    }
};

// In the last case the field holds "old.vcf" and the dialog returns the path of gone.vcf; as that
// file does not exist, the field must still read "old.vcf".
TEST_P(ConfigurationBrowseTest, KeepsTheFieldUnlessAnExistingFileComesBack) {
    WriteBytes(folder / "x264.vcf", "VirtualDub.video.SetCompression();\r\n");
    const ConfigurationCase& c = GetParam();
    window.SetText("txtVirtualDubConfiguration", Resolve(c.field));
    // A cancel stays an empty optional here, distinct from an answer that is an empty text.
    desktop.fileAnswers = {c.answer ? std::optional(Resolve(*c.answer)) : std::nullopt};

    window.Click("cmdBrowseVirtualDubConfiguration");

    // Has to be an ASSERT, because the next lines index the first request.
    ASSERT_EQ(desktop.filesAsked.size(), 1u);
    EXPECT_EQ(desktop.filesAsked[0].kind, FileRequest::Open);
    EXPECT_EQ(desktop.filesAsked[0].filter, "*.vcf");
    EXPECT_EQ(desktop.filesAsked[0].fileName, Resolve(c.field)) << "the field is proposed";
    EXPECT_EQ(window.Text("txtVirtualDubConfiguration"), Resolve(c.expected)) << c.what;
}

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
    ScriptedDesktop desktop;
    // A copy of the services, changed before the form is constructed from it. Between them the two
    // throwing functions must make every button in the table below fail.
    MainFormServices services = desktop.Services();
    services.BrowseFolder = [](const std::string&, QWidget*, const std::string&) -> std::string {
        throw Failure(76, "Path not found");
    };
    services.ChooseFile = [](const FileRequest&) -> std::optional<std::string> {
        throw Failure(76, "Path not found");
    };
    MainForm form(services);
    form.show();
    WindowDriver window(form);
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdBrowseVOBFolder", "cmdBrowseVOBFolder_Click"},
        {"cmdBrowseOutputFolder", "cmdBrowseOutputFolder_Click"},
        {"cmdBrowseVirtualDubConfiguration", "cmdBrowseVirtualDubConfiguration_Click"},
        {"cmdLoad", "cmdLoad_Click"},
        {"cmdSave", "cmdSave_Click"},
    };
    for (const auto& [button, procedure] : buttons) {
        // A new box for each button, so the count of one covers this click alone.
        testing::ScriptedBox box;
        window.Click(button);
        ASSERT_EQ(box.Shown().size(), 1u) << button;
        // The expected text ends before the line number, so the number may change without breaking
        // the test.
        EXPECT_THAT(box.Shown()[0].text,
                    ::testing::HasSubstr(std::string("in module MainForm procedure ") + procedure +
                                         ", line "));
    }
}

} // namespace
} // namespace kestrova::ui
