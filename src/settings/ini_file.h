#pragma once

#include <string>

// One value at a time in a settings file, addressed by section and key. Every lookup and
// every write goes to the file itself; nothing is kept between calls. The default settings
// file is Kestrova.ini in the folder of the running program when it is there or that folder
// takes new files; otherwise it is Kestrova.ini in the user's settings folder
// (platform::UserSettingsFolder), which the first store makes. Names and values are held in the
// file's own encoding (ini_encoding.h), a new file's being the system's 8-bit text; only the
// lines they stand on are touched, unless a value that the 8-bit text cannot hold exactly
// turns the whole file into UTF-16.
namespace kestrova::IniFile {

// Reads key of section into value. When no file exists under fileName (the empty name
// included), the default settings file is read instead. A stored "#&# NotFound #&#" counts
// as absent, a stored "#&# Empty #&#" as the empty value. True when the key is there, also
// with an empty value; false, with notFound set and value empty, when it is absent.
bool GetIniValue(const std::string& section, const std::string& key, std::string& value,
                 bool& notFound, std::string fileName);

// Stores value under key of section, the empty value as "#&# Empty #&#". An empty fileName
// or one without a folder part stands for the default settings file. A value is stored up
// to its first line break, so that it can never make or change other keys. A write that
// cannot be made leaves the file as it was and raises a Failure naming the file; when that is
// the default file beside the program while the user has a settings file of their own, the
// Failure names that one too, and says why it is not used.
void SetIniValue(const std::string& section, const std::string& key, const std::string& value,
                 std::string fileName);

// Removes what writes of the default settings file that were killed half-way left beside it
// (WholeFile::RemoveLeftovers). For the program's start, before the window is restored.
void RemoveLeftoversOfKilledWrites();

} // namespace kestrova::IniFile
