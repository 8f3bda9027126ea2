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

// The default settings file, and the user's own existing one when that is passed over for it.
struct DefaultFile {
    std::string path;
    std::string passedOver;
};

// Beside the program, where a portable copy keeps it, when it is there or can be made there;
// else the user's own, as for a program installed where its users may not write. The
// installed program is shared by every user, so its folder is never a copy's, also for an
// administrator, who may write there.
DefaultFile DefaultSettingsFile() {
    const std::string programFolder = platform::ProgramFolder();
    std::string besideProgram = Joined(programFolder, kFileName);
    const std::string userFolder = platform::UserSettingsFolder();
    std::string userFile = userFolder.empty() ? std::string() : Joined(userFolder, kFileName);
    if (programFolder != platform::InstalledProgramFolder() &&
        (platform::FileExists(besideProgram) || platform::FolderTakesNewFiles(programFolder)))
        return {std::move(besideProgram),
                platform::FileExists(userFile) ? std::move(userFile) : std::string()};
    return {userFile.empty() ? std::move(besideProgram) : std::move(userFile), {}};
}

// A store that fails in the file beside the program while the user has a file of their own
// says why that one is not used: a copy of the program that brings its own settings file
// (on a read-only medium, say) keeps to it.
Failure Explained(const Failure& failure, const DefaultFile& file) {
    if (file.passedOver.empty())
        return failure;
    ErrorInfo info = failure.Info();
    info.description += "; the settings file beside the program is used while it is there, in "
                        "place of the user's own " +
                        file.passedOver;
    return Failure(std::move(info));
}

} // namespace

bool GetIniValue(const std::string& section, const std::string& key, std::string& value,
                 bool& notFound, std::string fileName) {
    notFound = true;
    value.clear();
    if (!platform::FileExists(fileName))
        fileName = DefaultSettingsFile().path;
    const std::optional<std::string> text = WholeFile::Read(fileName);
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

void SetIniValue(const std::string& section, const std::string& key, const std::string& value,
                 std::string fileName) {
    DefaultFile defaultFile;
    if (fileName.empty() ||
        fileName.find(Separator(platform::NativePathStyle())) == std::string::npos) {
        defaultFile = DefaultSettingsFile();
        fileName = defaultFile.path;
        // The user's settings folder is made at the first store into it. When that cannot be
        // done, the write below fails and names the file.
        const size_t separator = fileName.rfind(Separator(platform::NativePathStyle()));
        const std::string folder = fileName.substr(0, separator);
        if (!platform::FolderOrFileExists(folder))
            (void)platform::MakeFolders(folder);
    }
    std::string old;
    const bool exists = platform::FileExists(fileName);
    if (exists) {
        std::optional<std::string> text = WholeFile::Read(fileName);
        if (!text) // an unreadable file must not be replaced by one key
            throw Explained(failures::PermissionDenied(fileName), defaultFile);
        old = std::move(*text);
    }
    const std::string_view kept = IniText::FirstLine(value);
    const std::string updated =
        IniEncoding::WithValue(old, section, key, kept.empty() ? kEmptyMarker : kept);
    if (exists && updated == old)
        return;
    try {
        WholeFile::Replace(fileName, updated);
    } catch (const Failure& failure) {
        throw Explained(failure, defaultFile);
    }
}

void RemoveLeftoversOfKilledWrites() {
    WholeFile::RemoveLeftovers(DefaultSettingsFile().path);
}

} // namespace kestrova::IniFile
