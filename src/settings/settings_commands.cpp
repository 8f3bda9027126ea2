// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/settings_commands.h"

#include "platform/file_system.h"
#include "platform/whole_file.h"
#include "settings/form_settings.h"
#include "settings/ini_file.h"
#include "support/module_names.h"
#include "support/procedure.h"

namespace kestrova {
namespace {

// The file dialog's filter text: a description and a pattern for each entry, apart by "|".
constexpr const char* kFilter = "Kestrova settings (*.ini)|*.ini|All files (*.*)|*.*";

} // namespace

// The default settings file is found once, for the clean-up and the restore: what writes of
// it that were killed half-way left beside it goes before the window is restored.
void Form_Load(FormWindow& window) {
    const std::string file = IniFile::FileToRead("");
    WholeFile::RemoveLeftovers(file);
    Procedure proc(kMainFormModule, "Form_Load");
    proc.Run([&] { proc([&] { IniFile::LoadFormSettings(window, file); }); });
}

void Form_Unload(FormWindow& window) {
    Procedure proc(kMainFormModule, "Form_Unload");
    proc.Run([&] { proc([&] { IniFile::SaveFormSettings(window, ""); }); });
}

void cmdLoad_Click(FormWindow& window, FileDialog& dialog) {
    Procedure proc(kMainFormModule, "cmdLoad_Click");
    proc.Run([&] {
        proc([&] { dialog.Filter = kFilter; });
        // The dialog proposes the name of its last use; a cancel keeps that name but loads
        // nothing, so that the user's edits since are never overwritten.
        bool chosen = false;
        proc([&] { chosen = dialog.ShowOpen(); });
        if (proc.If([&] { return chosen && platform::FileExists(dialog.FileName); }))
            proc([&] { IniFile::LoadFormSettings(window, dialog.FileName); });
    });
}

void cmdSave_Click(FormWindow& window, FileDialog& dialog) {
    Procedure proc(kMainFormModule, "cmdSave_Click");
    proc.Run([&] {
        proc([&] { dialog.Filter = kFilter; });
        proc([&] { dialog.FileName.clear(); });
        proc([&] { dialog.ShowSave(); });
        if (proc.If([&] { return !dialog.FileName.empty(); }))
            proc([&] { IniFile::SaveFormSettings(window, dialog.FileName); });
    });
}

} // namespace kestrova
