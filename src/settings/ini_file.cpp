// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_file.h"

#include "platform/file_system.h"
#include "platform/installation.h"
#include "platform/whole_file.h"
#include "settings/ini_encoding.h"
#include "settings/ini_text.h"
#include "support/error_info.h"

#include <optional>
#include <utility>

namespace kestrova::IniFile {
namespace {

// Stands in the file for the empty value, so that no key is left without text.
constexpr std::string_view kEmptyMarker = "#&# Empty #&#";
constexpr std::string_view kNotFoundMarker = "#&# NotFound #&#";

constexpr std::string_view kFileName = "Kestrova.ini";

std::string Joined(const std::string& folder, std::string_view name) {
    return folder + Separator(platform::NativePathStyle()) + std::string(name);
}

// Beside the program, where a portable copy keeps it, when it is there or can be made there;
// else the user's own, as for a program installed where its users may not write. The
// installed program is shared by every user, so its folder is never a copy's, also for an
// administrator, who may write there. The user's settings folder is asked only when it is
// needed: on Windows the asking loads the shell's libraries.
SettingsFile DefaultSettingsFile() {
    const std::string programFolder = platform::ProgramFolder();
    std::string besideProgram = Joined(programFolder, kFileName);
    if (programFolder != platform::InstalledProgramFolder() &&
        (platform::FileExists(besideProgram) || platform::FolderTakesNewFiles(programFolder)))
        return {std::move(besideProgram), true};
    const std::string userFolder = platform::UserSettingsFolder();
    return {userFolder.empty() ? std::move(besideProgram) : Joined(userFolder, kFileName), false};
}

// The user's own existing settings file, when the default one beside the program passes it over.
std::string PassedOver(const SettingsFile& file) {
    if (!file.defaultBesideProgram)
        return {};
    const std::string userFolder = platform::UserSettingsFolder();
    if (userFolder.empty())
        return {};
    std::string userFile = Joined(userFolder, kFileName);
    return platform::FileExists(userFile) ? userFile : std::string();
}

// A store that fails in the file beside the program while the user has a file of their own
// says why that one is not used: a copy of the program that brings its own settings file
// (on a read-only medium, say) keeps to it.
Failure Explained(const Failure& failure, const SettingsFile& file) {
    const std::string passedOver = PassedOver(file);
    if (passedOver.empty())
        return failure;
    ErrorInfo info = failure.Info();
    info.description += "; the settings file beside the program is used while it is there, in "
                        "place of the user's own " +
                        passedOver;
    return Failure(std::move(info));
}

} // namespace

std::string FileToRead(const std::string& fileName) {
    return platform::FileExists(fileName) ? fileName : DefaultSettingsFile().path;
}

SettingsFile FileToWrite(const std::string& fileName) {
    const char separator = Separator(platform::NativePathStyle());
    if (!fileName.empty() && fileName.find(separator) != std::string::npos)
        return {fileName, false};
    SettingsFile file = DefaultSettingsFile();
    // The user's settings folder is made at the first store into it. When that cannot be done,
    // the write fails and names the file.
    const std::string folder = file.path.substr(0, file.path.rfind(separator));
    if (!platform::FolderOrFileExists(folder))
        (void)platform::MakeFolders(folder);
    return file;
}

std::optional<std::string> ReadText(const std::string& file) {
    return WholeFile::Read(file);
}

bool FindValue(const std::optional<std::string>& text, const std::string& section,
               const std::string& key, std::string& value, bool& notFound) {
    notFound = true;
    value.clear();
    if (!text)
        return false;
    std::optional<std::string> stored = IniEncoding::FindValue(*text, section, key);
    if (!stored || *stored == kNotFoundMarker)
        return false;
    notFound = false;
    if (*stored != kEmptyMarker)
        value = std::move(*stored);
    return true;
}

void WriteValue(const std::string& section, const std::string& key, const std::string& value,
                const SettingsFile& file) {
    std::string old;
    const bool exists = platform::FileExists(file.path);
    if (exists) {
        std::optional<std::string> text = WholeFile::Read(file.path);
        if (!text) // an unreadable file must not be replaced by one key
            throw Explained(failures::PermissionDenied(file.path), file);
        old = std::move(*text);
    }
    const std::string_view kept = IniText::FirstLine(value);
    const std::string updated =
        IniEncoding::WithValue(old, section, key, kept.empty() ? kEmptyMarker : kept);
    if (exists && updated == old)
        return;
    try {
        WholeFile::Replace(file.path, updated);
    } catch (const Failure& failure) {
        throw Explained(failure, file);
    }
}

bool GetIniValue(const std::string& section, const std::string& key, std::string& value,
                 bool& notFound, const std::string& fileName) {
    return FindValue(ReadText(FileToRead(fileName)), section, key, value, notFound);
}

void SetIniValue(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& fileName) {
    WriteValue(section, key, value, FileToWrite(fileName));
}

} // namespace kestrova::IniFile
