/*
 * Checks how the main window's settings travel between its controls and the settings files. Two
 * tests run beside a copy of the test program and use the default file: the close of one form
 * writes it, and the Form_Load of a later form reads it back. The fixture's tests click the
 * window's buttons with scripted answers in place of the file dialog, then look at the controls,
 * the files on disk and the requests recorded. An answer has to be queued before its click, and
 * what a cancelled load does depends on the dialogs that came before it in the same test.
 */
#include "ui/main_form.h"

#include "common/temp_folder.h"
#include "scripted_desktop.h"
#include "settings/program_copy.h"
#include "ui/background.h"
#include "ui/desktop_services.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

namespace kestrova::ui {
namespace {

using testing::BesideProgramCopy;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadBytes;
using testing::ScriptedDesktop;
using testing::TempFolder;
using testing::WindowDriver;
using testing::WriteBytes;

// The keys of the MainForm section, in the order the file holds them.
std::vector<std::string> KeysIn(const std::string& text) {
    // A line without an equals sign, such as the section header, gives no key. The name ends at
    // the first equals sign, so "txtTitle=a=b" gives "txtTitle", and the carriage return that
    // getline leaves on the line goes with the dropped value. A repeated key is listed twice.
    std::vector<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
    return keys;
}

// The program's own services, with the dialogs answered by nobody.
MainFormServices ProgramServices() {
    // The callback for an EndAction is empty, so an action handed to it has no effect on the
    // machine that runs the tests.
    MainFormServices services = DesktopServices([](EndAction) {});
    // An unexpected dialog marks the test as failed and still returns an answer, so the form runs
    // on instead of waiting for a user.
    services.BrowseFolder = [](const std::string&, QWidget*, const std::string&) {
        ADD_FAILURE() << "no folder dialog expected";
        return std::string();
    };
    services.ChooseFile = [](const FileRequest&) -> std::optional<std::string> {
        ADD_FAILURE() << "no file dialog expected";
        return std::nullopt;
    };
    return services;
}

// These two run in a copy of the test program in a temporary folder, which is then the
// program's folder: the default settings file is real there.
TEST(MainFormSettingsTest, AFirstStartShowsTheDesignAndTheCloseStoresTheThirtyKeys) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    const std::string defaultFile = BesideProgramCopy::DefaultFile();
    // Form_Load would restore a file found here, and the checks below would no longer see the
    // design's values, so the test stops at once.
    ASSERT_FALSE(std::filesystem::exists(defaultFile));

    MainForm form(ProgramServices());
    form.Form_Load();
    form.show();
    WindowDriver window(form);
    EXPECT_EQ(window.Text("txtTitle"), "");
    EXPECT_TRUE(form.findChild<QRadioButton*>("OptionNothing")->isChecked());
    EXPECT_TRUE(form.findChild<QRadioButton*>("optMPA")->isChecked());
    form.close();

    const std::vector<std::string> keys = KeysIn(ReadBytes(defaultFile));
    // Fatal, because front, back and keys[3] would be undefined on a list that is too short.
    ASSERT_EQ(keys.size(), 30u);
    EXPECT_EQ(keys.front(), "OptionHibernate");
    EXPECT_EQ(keys[3], "cckRunCompression");
    EXPECT_EQ(keys.back(), "txtmpasourcePath");
    EXPECT_THAT(ReadBytes(defaultFile), HasSubstr("OptionNothing=1\r\n"));
    // The title was empty at the close, and an empty text is stored as this marker instead of as
    // nothing after the equals sign.
    EXPECT_THAT(ReadBytes(defaultFile), HasSubstr("txtTitle=#&# Empty #&#\r\n"));
}

TEST(MainFormSettingsTest, TheStartRestoresWhatTheLastCloseStored) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    // Only six of the thirty keys are present, so the start has to manage with a partial file. The
    // value 2 is a check box's third state, which Qt calls partially checked.
    WriteBytes(BesideProgramCopy::DefaultFile(),
               "[MainForm]\r\ntxtTitle=Movie\r\ncckSimulate=1\r\ncckRunReindexing=2\r\n"
               "OptionSuspend=1\r\noptWav=1\r\ntxtVOBFolder=/media/dvd\r\n");
    {
        // This form has a block of its own, so it is destroyed before the next one is built, and
        // the next one takes its title from the file.
        MainForm form(ProgramServices());
        form.Form_Load();
        form.show();
        WindowDriver window(form);
        EXPECT_EQ(window.Text("txtTitle"), "Movie");
        EXPECT_EQ(BackgroundColour(window.Box("txtTitle")), kAttentionColour);
        EXPECT_EQ(form.findChild<QCheckBox*>("cckSimulate")->checkState(), Qt::Checked);
        EXPECT_EQ(form.findChild<QCheckBox*>("cckRunReindexing")->checkState(),
                  Qt::PartiallyChecked);
        EXPECT_TRUE(form.findChild<QRadioButton*>("OptionSuspend")->isChecked());
        EXPECT_TRUE(form.findChild<QRadioButton*>("optWav")->isChecked());
        // The file does not mention optMPA, which the design selects; selecting optWav clears it,
        // as both belong to one group.
        EXPECT_FALSE(form.findChild<QRadioButton*>("optMPA")->isChecked());
        EXPECT_EQ(window.VobSelection(), "") << "the selection is never stored";

        window.SetText("txtTitle", "Second Movie");
        form.close();
    }
    MainForm next(ProgramServices());
    next.Form_Load();
    EXPECT_EQ(WindowDriver(next).Text("txtTitle"), "Second Movie");
    // Nobody touched this option in the first form, so it has been through a load and a store
    // unchanged.
    EXPECT_TRUE(next.findChild<QRadioButton*>("OptionSuspend")->isChecked());
}

// "Load ..." and "Save ..." through the window's one file dialog.
class LoadSaveTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the folder and the window can be used.
    // The typed title differs from the one in film.ini, so the title's text tells whether a load
    // took place.
    LoadSaveTest() {
        WriteBytes(folder / "film.ini", "[MainForm]\r\ntxtTitle=From File\r\n");
        WriteBytes(folder / "x264.vcf", "VirtualDub.video.SetCompression();\r\n");
        form.show();
        window.SetText("txtTitle", "Typed");
    }
    // The answer is queued first because the click asks for it; no value stands for a cancelled
    // dialog.
    void Load(std::optional<std::string> answer) {
        desktop.fileAnswers.push_back(answer);
        window.Click("cmdLoad");
    }
    void Save(std::optional<std::string> answer) {
        desktop.fileAnswers.push_back(answer);
        window.Click("cmdSave");
    }
    // Gives one text for each request: kind, filter and proposed name. With no name proposed the
    // blank before it remains, as in "open *.ini ".
    std::vector<std::string> Asked() {
        std::vector<std::string> asked;
        for (const FileRequest& request : desktop.filesAsked)
            asked.push_back(std::string(request.kind == FileRequest::Open ? "open " : "save ") +
                            request.filter + " " + request.fileName);
        return asked;
    }

    // The order of these members matters: the form is built from the desktop's services and the
    // driver from the form. Destruction runs the other way, so the form goes before the desktop it
    // was given services from.
    TempFolder folder;
    ScriptedDesktop desktop;
    MainForm form{desktop.Services()};
    WindowDriver window{form};
};

TEST_F(LoadSaveTest, ACancelledSaveWritesNothing) {
    Save(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("save *.ini "));
    EXPECT_FALSE(std::filesystem::exists(folder / "Kestrova.ini"));
}

TEST_F(LoadSaveTest, ACancelledLoadBeforeAnyDialogDoesNothing) {
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("open *.ini "));
    EXPECT_EQ(window.Text("txtTitle"), "Typed");
}

// The first load leaves its file name behind. The second request proposes that name, and
// cancelling loads it once more, which overwrites "Changed".
TEST_F(LoadSaveTest, ACancelledLoadAfterALoadLoadsThatFileAgain) {
    Load(folder / "film.ini");
    EXPECT_EQ(window.Text("txtTitle"), "From File");
    window.SetText("txtTitle", "Changed");
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("open *.ini ", "open *.ini " + (folder / "film.ini")));
    EXPECT_EQ(window.Text("txtTitle"), "From File");
}

// The file was written while the title was "Typed", so finding that text again shows that the
// saved file was read.
TEST_F(LoadSaveTest, ACancelledLoadAfterASaveLoadsTheSavedFile) {
    Save(folder / "saved.ini");
    window.SetText("txtTitle", "Changed");
    Load(std::nullopt);
    EXPECT_EQ(window.Text("txtTitle"), "Typed");
}

// Here the save asks without a proposed name although film.ini was loaded, and its cancel leaves
// none behind. The last request therefore proposes nothing, and there is no file to fall back on.
TEST_F(LoadSaveTest, ACancelledLoadAfterACancelledSaveDoesNothing) {
    Load(folder / "film.ini");
    Save(std::nullopt);
    window.SetText("txtTitle", "Changed");
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("open *.ini ", "save *.ini ", "open *.ini "));
    EXPECT_EQ(window.Text("txtTitle"), "Changed");
}

// The configuration browse leaves its name in the same place as a load does, so the next load
// proposes x264.vcf. That file's text has neither a section nor a key, and the title stays as
// typed.
TEST_F(LoadSaveTest, ACancelledLoadAfterTheConfigurationBrowseProposesThatFileAndChangesNothing) {
    desktop.fileAnswers.push_back(folder / "x264.vcf");
    window.Click("cmdBrowseVirtualDubConfiguration");
    Load(std::nullopt);
    EXPECT_THAT(Asked(), ElementsAre("open *.vcf ", "open *.ini " + (folder / "x264.vcf")));
    EXPECT_EQ(window.Text("txtTitle"), "Typed");
    EXPECT_EQ(window.Text("txtVirtualDubConfiguration"), folder / "x264.vcf");
}

TEST_F(LoadSaveTest, ASaveUnderANameWithoutExtensionWritesExactlyThatFile) {
    Save(folder / "film settings");
    EXPECT_THAT(ReadBytes(folder / "film settings"), HasSubstr("txtTitle=Typed\r\n"));
    EXPECT_FALSE(std::filesystem::exists(folder / "film settings.ini"));
}

// The dialog can return a name that no file has. The controls must then keep their contents and
// not be cleared.
TEST_F(LoadSaveTest, ALoadOfATypedNameWithoutFileDoesNothing) {
    Load(folder / "nothing.ini");
    EXPECT_EQ(window.Text("txtTitle"), "Typed");
}

} // namespace
} // namespace kestrova::ui
