// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/settings_commands.h"

#include "common/scripted_box.h"
#include "common/special_files.h"
#include "common/temp_folder.h"
#include "fake_window.h"
#include "settings_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using AutoErrorHandler::Abort;
using AutoErrorHandler::Ignore;
using AutoErrorHandler::Retry;
using testing::FakeWindow;
using testing::Listing;
using testing::MainFormWindow;
using testing::ReadBytes;
using testing::ScriptedBox;
using testing::TempFolder;
using testing::WriteBytes;

// The settings files' entry of the dialog's filter, and the entry for all files.
constexpr const char* kSettingsFilter = "Kestrova settings (*.ini)|*.ini|All files (*.*)|*.*";

// A file dialog whose user picks names from a script, or cancels for an empty answer.
class FakeDialog : public FileDialog {
public:
    // Taken from the front, one for each dialog shown. An empty optional stands for a cancel, a
    // string for the full path that the user picks.
    std::deque<std::optional<std::string>> answers;
    // "open" or "save", the filter ("*.ini" for the settings files' one) and the initial name
    std::vector<std::string> shown;

    bool ShowOpen() override { return Show("open"); }
    bool ShowSave() override { return Show("save"); }

private:
    // Records the dialog before it takes an answer, so the entry holds the name the handler
    // proposed and not the one picked. A cancel leaves FileName as it was, so a later dialog still
    // shows what the handler had put there.
    bool Show(const std::string& kind) {
        shown.push_back(kind + " " + (Filter == kSettingsFilter ? "*.ini" : Filter) + " " +
                        FileName);
        // A dialog beyond the script fails the test and then counts as cancelled, because front()
        // of an empty deque is undefined.
        if (answers.empty()) {
            ADD_FAILURE() << "no answer left for the " << kind << " dialog";
            return false;
        }
        const bool confirmed = answers.front().has_value();
        if (confirmed)
            FileName = *answers.front();
        answers.pop_front();
        return confirmed;
    }
};

enum class Command { Load, Save, ConfigurationBrowse };

struct Step {
    Command command;
    // The name in the test's folder that the user picks; nothing to cancel. For the browse of
    // the configuration file, the name it leaves in the dialog.
    std::optional<std::string> answer;
};

const std::string kA = "[MainForm]\r\ntxtTitle=FromA\r\n";

// Runs each row's steps against one window and one dialog, so the dialog's file name carries over
// from step to step. The handlers must tell a cancel from a name that is merely left over in the
// dialog.
TEST(SettingsCommands, DialogSequences) {
    const std::optional<std::string> cancel;
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* title; // txtTitle at the end; before each step it is "Step" and its number
        // The proposed names come without the folder. After a load of a.ini a save starts from an
        // empty name, and when that save is cancelled the next load finds the empty name too.
        std::vector<std::string> shown;
        std::vector<std::string> files;
    } cases[] = {
        {"save cancelled",
         {{Command::Save, cancel}},
         "Step0",
         {"save *.ini "},
         {"a.ini", "config.vcf"}},
        {"load cancelled before any dialog",
         {{Command::Load, cancel}},
         "Step0",
         {"open *.ini "},
         {"a.ini", "config.vcf"}},
        {"load", {{Command::Load, "a.ini"}}, "FromA", {"open *.ini "}, {"a.ini", "config.vcf"}},
        // A cancel loads nothing, also when the dialog proposed the file last loaded or saved:
        // the title typed since stays.
        {"load cancelled after a load",
         {{Command::Load, "a.ini"}, {Command::Load, cancel}},
         "Step1",
         {"open *.ini ", "open *.ini a.ini"},
         {"a.ini", "config.vcf"}},
        {"load cancelled after a save",
         {{Command::Save, "b.ini"}, {Command::Load, cancel}},
         "Step1",
         {"save *.ini ", "open *.ini b.ini"},
         {"a.ini", "b.ini", "config.vcf"}},
        {"load cancelled after a cancelled save",
         {{Command::Load, "a.ini"}, {Command::Save, cancel}, {Command::Load, cancel}},
         "Step2",
         {"open *.ini ", "save *.ini ", "open *.ini "},
         {"a.ini", "config.vcf"}},
        {"load cancelled after the configuration browse",
         {{Command::ConfigurationBrowse, "config.vcf"}, {Command::Load, cancel}},
         "Step1",
         {"open *.ini config.vcf"},
         {"a.ini", "config.vcf"}},
        {"load of a typed name without a file",
         {{Command::Load, "missing.ini"}},
         "Step0",
         {"open *.ini "},
         {"a.ini", "config.vcf"}},
        {"save under a name without extension",
         {{Command::Save, "settings"}, {Command::Load, "settings"}},
         "Step0",
         {"save *.ini ", "open *.ini settings"},
         {"a.ini", "config.vcf", "settings"}},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        const std::string folder = temp.Path().string() + "/";
        WriteBytes(temp / "a.ini", kA);
        WriteBytes(temp / "config.vcf", "VirtualDub.audio.SetSource(1);\r\n");
        FakeWindow window = MainFormWindow();
        FakeDialog dialog;
        ScriptedBox box;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // A fresh title before each step shows whether that step changed it. In the row that
            // saves as "settings", step 0 stores "Step0", the title then becomes "Step1", and the
            // load brings "Step0" back.
            window["txtTitle"].text = "Step" + std::to_string(i);
            const std::optional<std::string> path =
                step.answer ? std::optional(folder + *step.answer) : std::nullopt;
            switch (step.command) {
            case Command::Load:
                dialog.answers.push_back(path);
                cmdLoad_Click(window, dialog);
                break;
            case Command::Save:
                dialog.answers.push_back(path);
                cmdSave_Click(window, dialog);
                break;
            case Command::ConfigurationBrowse:
                // This step shows no dialog and so adds no entry to the record; it only leaves a
                // name behind. A row that uses it must give an answer, since the path is
                // dereferenced here.
                dialog.FileName = *path;
                break;
            }
        }
        EXPECT_EQ(window["txtTitle"].text, c.title) << c.name;
        std::vector<std::string> shown = dialog.shown;
        // The temporary folder differs from run to run, so its path is cut out of the entry, which
        // leaves for example "open *.ini a.ini".
        for (std::string& entry : shown)
            if (const size_t at = entry.find(folder); at != std::string::npos)
                entry.erase(at, folder.size());
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(Listing(temp.Path()), c.files) << c.name;
        // No row saves under a.ini, so a change to its bytes would mean that a save went to the
        // file last loaded instead of the one picked.
        EXPECT_EQ(ReadBytes(temp / "a.ini"), kA) << c.name;
        EXPECT_TRUE(box.Shown().empty()) << c.name;
    }
}

// The file holds only txtTitle, so the two values set by hand must survive the load: a key missing
// from the file leaves its control alone.
TEST(SettingsCommands, LoadOfAnOlderFileChangesOnlyItsKeys) {
    TempFolder temp;
    WriteBytes(temp / "a.ini", kA);
    FakeWindow window = MainFormWindow();
    window["txtTop"].text = "8";
    window["cckSimulate"].check = 1;
    FakeWindow expected = MainFormWindow();
    expected["txtTop"].text = "8";
    expected["cckSimulate"].check = 1;
    expected["txtTitle"].text = "FromA";
    FakeDialog dialog;
    dialog.answers = {temp / "a.ini"};
    cmdLoad_Click(window, dialog);
    // Comparing by index needs both windows to list their controls in the same order; both are
    // built by MainFormWindow for that.
    for (size_t i = 0; i < window.All().size(); ++i) {
        const auto& got = window.All()[i];
        const auto& want = expected.All()[i];
        EXPECT_EQ(got.text, want.text) << got.info.name;
        EXPECT_EQ(got.check, want.check) << got.info.name;
        EXPECT_EQ(got.selected, want.selected) << got.info.name;
    }
}

TEST(SettingsCommands, LoadOfWhatIsNoRegularFileDoesNothing) {
    TempFolder temp;
    for (const std::string& name : testing::NoRegularFiles(temp.Path())) {
        FakeWindow window = MainFormWindow();
        window["txtTitle"].text = "Typed";
        FakeDialog dialog;
        dialog.answers = {name};
        ScriptedBox box;
        cmdLoad_Click(window, dialog);
        // No walk at all means that the handler gave up on the name before it went over the
        // controls.
        EXPECT_EQ(window.Walks(), 0) << name;
        EXPECT_EQ(window["txtTitle"].text, "Typed") << name;
        EXPECT_TRUE(box.Shown().empty()) << name;
    }
}

TEST(SettingsCommands, LoadOfAFileLargerThanMemoryIsReportedOnce) {
    TempFolder temp;
    const std::string huge = temp / "huge.ini";
    // The file is sparse, so its 2 to the power of 42 bytes (4 TiB) need hardly any disk space.
    // The constant is 64 bits wide because the shift would overflow a 32-bit int.
    if (!testing::MakeSparseFile(huge, uint64_t{1} << 42))
        GTEST_SKIP() << "this file system holds no file of 4 TiB";
    FakeWindow window = MainFormWindow();
    FakeDialog dialog;
    dialog.answers = {huge};
    ScriptedBox box({Ignore});
    cmdLoad_Click(window, dialog);
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_THAT(box.Shown()[0].text, ::testing::HasSubstr("'Out of memory' (7)"));
    EXPECT_THAT(box.Shown()[0].text, ::testing::HasSubstr("procedure cmdLoad_Click"));
}

TEST(SettingsCommands, ASaveThatCannotBeWrittenIsReportedOnceAndRetryStoresAgain) {
    TempFolder temp;
    const std::string file = temp / "missing/film.ini";
    FakeWindow window = MainFormWindow();
    window["txtTitle"].text = "Film";
    FakeDialog dialog;
    dialog.answers = {file};
    std::vector<std::string> shown;
    // A plain script of answers won't do here: the folder has to appear between the first failure
    // and the retry, so the box itself creates it before it answers.
    AutoErrorHandler::ScopedMessageBox user([&](const AutoErrorHandler::BoxRequest& request) {
        shown.push_back(request.text);
        std::filesystem::create_directory(temp.Path() / "missing"); // the user mends it
        return static_cast<int32_t>(Retry);
    });
    cmdSave_Click(window, dialog);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], ::testing::HasSubstr("'Path not found: " + file + "' (76)"));
    EXPECT_THAT(shown[0], ::testing::HasSubstr("procedure cmdSave_Click"));
    EXPECT_EQ(window.Walks(), 2);
    EXPECT_THAT(ReadBytes(file), ::testing::HasSubstr("txtTitle=Film\r\n"));
    // An empty text is stored as a marker. This line has to be the last of the file, so a retry
    // that stopped short of it would fail here.
    EXPECT_THAT(ReadBytes(file), ::testing::EndsWith("txtmpasourcePath=#&# Empty #&#\r\n"));
}

TEST(SettingsCommands, ASaveThatCannotBeWrittenGoesOnAfterIgnoreOrAbort) {
    for (const int32_t answer : {Ignore, Abort}) {
        TempFolder temp;
        FakeWindow window = MainFormWindow();
        FakeDialog dialog;
        dialog.answers = {temp / "missing/film.ini"};
        ScriptedBox box({answer});
        cmdSave_Click(window, dialog);
        EXPECT_EQ(box.Shown().size(), 1u) << answer; // once for the whole walk
        // An empty listing shows that the failed save created neither the file nor the folder
        // missing on its path.
        EXPECT_EQ(Listing(temp.Path()), std::vector<std::string>{}) << answer;
    }
}

TEST(SettingsCommands, EachHandlerReportsUnderItsOwnName) {
    const struct {
        const char* procedure;
        // The form handlers take no dialog; the lambdas give all four handlers one signature so
        // that a single loop can drive them.
        std::function<void(FakeWindow&, FakeDialog&)> run;
    } cases[] = {
        {"Form_Load", [](FakeWindow& window, FakeDialog&) { Form_Load(window); }},
        {"Form_Unload", [](FakeWindow& window, FakeDialog&) { Form_Unload(window); }},
        {"cmdLoad_Click",
         [](FakeWindow& window, FakeDialog& dialog) { cmdLoad_Click(window, dialog); }},
        {"cmdSave_Click",
         [](FakeWindow& window, FakeDialog& dialog) { cmdSave_Click(window, dialog); }},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        WriteBytes(temp / "a.ini", kA);
        FakeWindow window = MainFormWindow();
        // The walk fails before it touches any file, the default settings file included.
        window.failToList = true;
        FakeDialog dialog;
        dialog.answers = {temp / "a.ini"};
        ScriptedBox box({Abort});
        c.run(window, dialog);
        ASSERT_EQ(box.Shown().size(), 1u) << c.procedure;
        // The match runs on to ", line ", so a longer procedure name that merely begins like the
        // expected one doesn't pass.
        EXPECT_THAT(box.Shown()[0].text,
                    ::testing::HasSubstr(std::string("in module MainForm procedure ") +
                                         c.procedure + ", line "));
        // For cmdSave_Click this is the file picked to be overwritten, and a walk that failed must
        // leave it as it was.
        EXPECT_EQ(ReadBytes(temp / "a.ini"), kA) << c.procedure;
    }
}

TEST(SettingsCommands, FailureInTheWalkIsAFailureOfTheStatementThatStartedIt) {
    const struct {
        const char* name;
        std::deque<int32_t> answers;
        // Each walk fails once and so shows one box: Retry, Retry, Abort makes three walks and
        // three boxes, and the last answer ends it.
        size_t boxes;
        int walks;
    } cases[] = {
        {"abort", {Abort}, 1, 1},
        {"ignore", {Ignore}, 1, 1},
        {"retry runs the whole walk again", {Retry, Retry, Abort}, 3, 3},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        // Only the value 3 is refused. Good keys stand on both sides of it, so the checks below
        // can show that one bad value doesn't keep the others from being restored.
        WriteBytes(temp / "bad.ini", "[MainForm]\r\nOptionHibernate=1\r\ncckRunCompression=1\r\n"
                                     "cckRunReindexing=3\r\ntxtTitle=Film\r\n");
        FakeWindow window = MainFormWindow();
        FakeDialog dialog;
        dialog.answers = {temp / "bad.ini"};
        ScriptedBox box(c.answers);
        cmdLoad_Click(window, dialog);
        EXPECT_EQ(box.Shown().size(), c.boxes) << c.name;
        EXPECT_EQ(window.Walks(), c.walks) << c.name;
        // at() throws when no box was shown, which matters because the size check above only
        // records a failure and goes on.
        EXPECT_THAT(box.Shown().at(0).text,
                    ::testing::HasSubstr("'Invalid property value: cckRunReindexing' (380)"));
        EXPECT_TRUE(window["OptionHibernate"].selected) << c.name;
        EXPECT_EQ(window["cckRunCompression"].check, 1) << c.name;
        EXPECT_EQ(window["cckRunReindexing"].check, 0) << c.name;
        EXPECT_EQ(window["txtTitle"].text, "Film") << c.name; // restored before the box
    }
}

} // namespace
} // namespace kestrova
