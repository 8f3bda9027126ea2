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
// administrator, who may write there.
std::string DefaultSettingsFile() {
    const std::string programFolder = platform::ProgramFolder();
    std::string besideProgram = Joined(programFolder, kFileName);
    if (programFolder != platform::InstalledProgramFolder() &&
        (platform::FileExists(besideProgram) || platform::FolderTakesNewFiles(programFolder)))
        return besideProgram;
    const std::string userFolder = platform::UserSettingsFolder();
    return userFolder.empty() ? besideProgram : Joined(userFolder, kFileName);
}

} // namespace

std::string FileToRead(const std::string& fileName) {
    return platform::FileExists(fileName) ? fileName : DefaultSettingsFile();
}

std::string FileToWrite(const std::string& fileName) {
    const char separator = Separator(platform::NativePathStyle());
    if (!fileName.empty() && fileName.find(separator) != std::string::npos)
        return fileName;
    std::string file = DefaultSettingsFile();
    // The user's settings folder is made at the first store into it. When that cannot be done,
    // the write fails and names the file.
    const std::string folder = file.substr(0, file.rfind(separator));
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
                const std::string& file) {
    std::string old;
    const bool exists = platform::FileExists(file);
    if (exists) {
        std::optional<std::string> text = WholeFile::Read(file);
        if (!text) // an unreadable file must not be replaced by one key
            throw failures::PermissionDenied(file);
        old = std::move(*text);
    }
    const std::string_view kept = IniText::FirstLine(value);
    const std::string updated =
        IniEncoding::WithValue(old, section, key, kept.empty() ? kEmptyMarker : kept);
    if (!exists || updated != old)
        WholeFile::Replace(file, updated);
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
