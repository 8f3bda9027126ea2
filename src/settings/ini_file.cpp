#include "settings/ini_file.h"

#include "platform/file_system.h"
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

std::string DefaultSettingsFile() {
    return platform::ProgramFolder() + Separator(platform::NativePathStyle()) + "Kestrova.ini";
}

} // namespace

bool GetIniValue(const std::string& section, const std::string& key, std::string& value,
                 bool& notFound, std::string fileName) {
    notFound = true;
    value.clear();
    if (!platform::FileExists(fileName))
        fileName = DefaultSettingsFile();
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
    if (fileName.empty() ||
        fileName.find(Separator(platform::NativePathStyle())) == std::string::npos)
        fileName = DefaultSettingsFile();
    std::string old;
    const bool exists = platform::FileExists(fileName);
    if (exists) {
        std::optional<std::string> text = WholeFile::Read(fileName);
        if (!text) // an unreadable file must not be replaced by one key
            throw failures::PermissionDenied(fileName);
        old = std::move(*text);
    }
    const std::string_view kept = IniText::FirstLine(value);
    const std::string updated =
        IniEncoding::WithValue(old, section, key, kept.empty() ? kEmptyMarker : kept);
    if (!exists || updated != old)
        WholeFile::Replace(fileName, updated);
}

void RemoveLeftoversOfKilledWrites() {
    WholeFile::RemoveLeftovers(DefaultSettingsFile());
}

} // namespace kestrova::IniFile
