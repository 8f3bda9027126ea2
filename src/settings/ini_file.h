// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>

// One value at a time in a settings file, addressed by section and key. Every lookup and
// every write goes to the file itself (a restore of a window's keys reads it once for all of
// them); nothing is kept between calls. The default settings file is Kestrova.ini in the
// folder of the running program when it is there or that folder takes new files; otherwise
// it is Kestrova.ini in the user's settings folder (platform::UserSettingsFolder), which the
// first store makes. Names and values are held in the file's own encoding (ini_encoding.h), a
// new file's being the system's 8-bit text; only the lines they stand on are touched, unless
// a value that the 8-bit text cannot hold exactly turns the whole file into UTF-16.
namespace kestrova::IniFile {

// Reads key of section into value. When no file exists under fileName (the empty name
// included), the default settings file is read instead. A stored "#&# NotFound #&#" counts
// as absent, a stored "#&# Empty #&#" as the empty value. True when the key is there, also
// with an empty value; false, with notFound set and value empty, when it is absent.
bool GetIniValue(const std::string& section, const std::string& key, std::string& value,
                 bool& notFound, const std::string& fileName);

// Stores value under key of section, the empty value as "#&# Empty #&#". An empty fileName
// or one without a folder part stands for the default settings file. A value is stored up
// to its first line break, so that it can never make or change other keys. A write that
// cannot be made leaves the file as it was and raises a Failure naming the file; when that is
// the default file beside the program while the user has a settings file of their own, the
// Failure names that one too, and says why it is not used.
void SetIniValue(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& fileName);

// The file that GetIniValue reads for fileName: fileName when a file exists under it, else
// the default settings file.
[[nodiscard]] std::string FileToRead(const std::string& fileName);

// A settings file to write, and whether it is the default one beside the program, whose
// failed store also names the user's own file when there is one.
struct SettingsFile {
    std::string path;
    bool defaultBesideProgram = false;
};

// The file that SetIniValue writes for fileName: fileName when it has a folder part, else the
// default settings file, whose folder is made here when it is the user's and missing.
[[nodiscard]] SettingsFile FileToWrite(const std::string& fileName);

// The text of a settings file that FileToRead gave, read once for a walk over a window's
// keys; nothing when it is missing or cannot be read.
[[nodiscard]] std::optional<std::string> ReadText(const std::string& file);

// GetIniValue's lookup in such a text, read as it stands: a walk finds its file and reads it
// once, since finding the default file asks the file system several questions and every read
// of a file costs a program under Wine several round trips to Wine's server.
bool FindValue(const std::optional<std::string>& text, const std::string& section,
               const std::string& key, std::string& value, bool& notFound);

// SetIniValue on a file that FileToWrite gave, used as it stands.
void WriteValue(const std::string& section, const std::string& key, const std::string& value,
                const SettingsFile& file);

} // namespace kestrova::IniFile
