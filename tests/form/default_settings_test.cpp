// SPDX-License-Identifier: GPL-2.0-or-later
#include "fake_main_view.h"

#include "common/temp_folder.h"
#include "form/main_form.h"
#include "settings/program_copy.h"
#include "settings/settings_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace kestrova::form {
namespace {

using testing::BesideProgramCopy;
using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::WriteBytes;

// The program's own settings commands; the dialogs are answered by nobody.
MainFormServices ProgramServices() {
    // The members are filled by position: load, unload, folder dialog, file dialog, end action,
    // clock. A member inserted in MainFormServices has to be matched here at the same place.
    return {kestrova::Form_Load,
            kestrova::Form_Unload,
            [](const std::string&, WindowHandle, const std::string&) {
                // This records the failure and carries on, so the dialog must still return
                // something; the empty string acts as a cancel.
                ADD_FAILURE() << "no folder dialog expected";
                return std::string();
            },
            [](const FileRequest&) -> std::optional<std::string> {
                ADD_FAILURE() << "no file dialog expected";
                return std::nullopt;
            },
            [](EndAction) {},
            std::chrono::steady_clock::now};
}

// These run in a copy of the test program in a temporary folder, which is then the program's
// folder: the default settings file is real there.
TEST(DefaultSettingsTest, AFirstStartShowsTheDesignAndTheCloseStoresEveryKey) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    const std::string defaultFile = BesideProgramCopy::DefaultFile();
    // Stops the test if a file is there already, since the start would restore it and the checks
    // below would say nothing about a first start.
    ASSERT_FALSE(std::filesystem::exists(defaultFile));

    testing::FakeMainView view;
    MainForm form(view, ProgramServices());
    form.Form_Load();
    EXPECT_EQ(view["txtTitle"].text, "");
    EXPECT_TRUE(view["OptionNothing"].selected);
    EXPECT_TRUE(view["optMPA"].selected);
    // The close is what writes the file, so the checks on its content have to come after it.
    EXPECT_TRUE(form.CloseRequested());

    EXPECT_THAT(ReadBytes(defaultFile), HasSubstr("[MainForm]\r\nOptionHibernate=0\r\n"));
    // An empty text is stored as a marker of its own and not as a bare "txtTitle=".
    EXPECT_THAT(ReadBytes(defaultFile), HasSubstr("txtTitle=#&# Empty #&#\r\n"));
}

TEST(DefaultSettingsTest, TheStartRestoresWhatTheLastCloseStored) {
    KESTROVA_RUN_BESIDE_PROGRAM_COPY();
    // The value 2 is the greyed state of a check box, so this also covers a state that a click
    // cannot produce.
    WriteBytes(BesideProgramCopy::DefaultFile(),
               "[MainForm]\r\ntxtTitle=Movie\r\ncckSimulate=1\r\ncckRunReindexing=2\r\n"
               "OptionSuspend=1\r\noptWav=1\r\ntxtVOBFolder=/media/dvd\r\n");
    {
        // The block ends the first form before the next one starts, which leaves the file as the
        // only way for values to reach it.
        testing::FakeMainView view;
        MainForm form(view, ProgramServices());
        form.Form_Load();
        EXPECT_EQ(view["txtTitle"].text, "Movie");
        EXPECT_TRUE(form.HasAttention("txtTitle")) << "restored text is no typing";
        EXPECT_EQ(view["cckSimulate"].check, 1);
        EXPECT_EQ(view["cckRunReindexing"].check, 2);
        EXPECT_TRUE(view["OptionSuspend"].selected);
        EXPECT_FALSE(form.HasAttention("frmEndOptions")) << "a restored Suspend is a choice";
        EXPECT_TRUE(view["optWav"].selected);
        EXPECT_FALSE(view["optMPA"].selected);
        EXPECT_EQ(view["txtVOBFolder"].toolTip, "") << "the selection is never stored";

        // Changed in the view alone, so the close has to read the title from there.
        view["txtTitle"].text = "Second Movie";
        EXPECT_TRUE(form.CloseRequested());
    }
    testing::FakeMainView view;
    MainForm next(view, ProgramServices());
    next.Form_Load();
    EXPECT_EQ(view["txtTitle"].text, "Second Movie");
    // Suspend was not touched in the first session: a restored value is stored again at the close.
    EXPECT_TRUE(view["OptionSuspend"].selected);
}

} // namespace
} // namespace kestrova::form
