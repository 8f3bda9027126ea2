// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_file.h"

#include "common/temp_folder.h"
#include "settings_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kestrova {
namespace {

using testing::Lookup;
using testing::ReadBytes;
using testing::TempFolder;
using testing::Utf16File;
using testing::WriteBytes;

// Checks the store against Windows' own profile functions, in both directions and on files from
// elsewhere. Values written by SetIniValue are read back through the system, values written by the
// system are read through Lookup, and the last test hands the same bytes to both readers. The
// helpers convert between the UTF-8 used in the tests and the wide text that the Unicode functions
// take. The shared table of starting files supplies the encodings, and the first bytes of a file
// show which encoding it has after the writes.
constexpr bool kBigEndian = false;

std::wstring Wide(const std::string& utf8) {
    // UTF-8 never needs more UTF-16 units than it has bytes, so this size is enough: é takes 2
    // bytes and 1 unit, U+1D11E takes 4 bytes and 2 units. The call returns the units written, and
    // the resize cuts the rest. As the length is passed in, no terminating zero is counted.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                              static_cast<int>(wide.size()))));
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    // Four bytes for each unit is more than enough: a single unit needs at most 3, and a surrogate
    // pair needs 4 for its two units.
    std::string utf8(wide.size() * 4, '\0');
    utf8.resize(static_cast<size_t>(
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                              static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

// What Windows' own profile reader gives for a key, in the 8-bit functions of the system's
// code page.
std::string ProfileValue(const std::string& file, const char* section, const char* key) {
    // The system cuts a value that does not fit its buffer, so the buffer must stay well above the
    // longest test value of 5000 characters.
    std::vector<char> buffer(1 << 16);
    const DWORD length = ::GetPrivateProfileStringA(
        section, key, "(absent)", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    // The returned length leaves out the terminating zero, so it is the exact length of the value.
    return std::string(buffer.data(), length);
}

// The same through the Unicode functions, which read a file in any encoding it declares; the
// value as Kestrova's text, nothing when the key is absent.
std::optional<std::string> UnicodeProfileValue(const std::string& file, const std::string& section,
                                               const std::string& key) {
    // The default comes back when the key is missing. The control characters around it keep a
    // stored "(absent)" from being taken for that.
    const wchar_t* absent = L"\x1F(absent)\x1F";
    std::vector<wchar_t> buffer(1 << 16);
    const DWORD length =
        ::GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), absent, buffer.data(),
                                   static_cast<DWORD>(buffer.size()), Wide(file).c_str());
    const std::wstring value(buffer.data(), length);
    if (value == absent)
        return std::nullopt;
    return Utf8(value);
}

TEST(IniProfileWin32, WindowsReadsWhatTheStoreWrote) {
    // All of these are plain ASCII, so the file stays 8-bit text that the functions of the code
    // page can read. What is tested here is quoting and length.
    const std::string values[] = {
        "plain",
        " blank in front",
        "blank behind ",
        "  both  ",
        "\"quoted\"",
        "'single'",
        "\"open only",
        "a=b=c",
        ";not a comment",
        "[not a section]",
        "#&# empty #&#",
        "C:\\Program Files\\VirtualDub\\",
        std::string(300, 'x'),
        std::string(5000, 'y'),
    };
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    for (size_t i = 0; i < std::size(values); ++i)
        IniFile::SetIniValue("MainForm", "key" + std::to_string(i), values[i], file);
    IniFile::SetIniValue("MainForm", "empty", "", file);
    // The keys are asked for in capitals, since Windows ignores case in names. With 14 values,
    // key1 stands beside key10 to key13, so a match on the beginning of a name would return a
    // wrong value.
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ProfileValue(file, "MainForm", ("KEY" + std::to_string(i)).c_str()), values[i])
            << i;
    // Windows gives the reserved text as it stands; only the store's own lookup turns it into an
    // empty value.
    EXPECT_EQ(ProfileValue(file, "mainform", "empty"), "#&# Empty #&#");
    EXPECT_EQ(ProfileValue(file, "MainForm", "missing"), "(absent)");
}

// Each file as Notepad saves it, before a store writes into it.
struct Start {
    const char* name;
    // Empty means that no file is created at all, not one of zero bytes.
    std::string bytes;
    bool unicode; // holds every character
};

const Start kStarts[] = {
    {"new file", "", false},
    {"system text", "[Other]\r\nx=1\r\n", false},
    {"UTF-8 with mark", "\xEF\xBB\xBF[Other]\r\nx=1\r\n", true},
    {"UTF-16", Utf16File(u"[Other]\r\nx=1\r\n"), true},
    {"UTF-16 big-endian", Utf16File(u"[Other]\r\nx=1\r\n", kBigEndian), true},
};

// Every value reads back exactly in every encoding: one that a file of the system's 8-bit
// text cannot hold turns that file into UTF-16, little-endian with its mark.
TEST(IniProfileWin32, WindowsReadsWhatTheStoreWroteInEveryEncoding) {
    // The blanks around Ölfeld must survive through quotes. On code page 1252 the first three
    // values fit an 8-bit file and the fourth does not, so the earlier ones must also come through
    // the change to UTF-16.
    const std::string values[] = {"C:\\Vidéos", "Café", " Ölfeld ", "日本語", "\U0001D11E"};
    for (const Start& start : kStarts) {
        TempFolder temp;
        const std::string file = temp / "Kestrova.ini";
        if (!start.bytes.empty())
            WriteBytes(file, start.bytes);
        for (size_t i = 0; i < std::size(values); ++i)
            IniFile::SetIniValue("MainForm", "k" + std::to_string(i), values[i], file);
        // Reading starts after the last write, so every value is checked in the file's final
        // encoding.
        for (size_t i = 0; i < std::size(values); ++i) {
            const std::string key = "k" + std::to_string(i);
            EXPECT_EQ(UnicodeProfileValue(file, "MainForm", key), values[i])
                << start.name << ": " << values[i];
            EXPECT_EQ(Lookup(file, "MainForm", key), values[i]) << start.name << ": " << values[i];
        }
        // The key that was there from the start must survive all writes; the new file never had
        // it.
        EXPECT_EQ(UnicodeProfileValue(file, "Other", "x"),
                  start.bytes.empty() ? std::nullopt : std::optional("1"))
            << start.name;
        // A file with a mark keeps its first two bytes. The others must have become little-endian
        // UTF-16.
        EXPECT_EQ(ReadBytes(file).substr(0, 2),
                  start.unicode ? start.bytes.substr(0, 2) : "\xFF\xFE")
            << start.name;
    }
}

// A value that the ANSI code page holds only as a look-alike, or not at all, is never stored
// as one: the 8-bit file becomes UTF-16 as a whole, in which Windows reads that value exactly
// and every other value as it read before, names and all.
TEST(IniProfileWin32, AValueThatTheCodePageCannotHoldTurnsAn8BitFileIntoUtf16) {
    // Which characters fit, and which look-alikes replace them, depends on the code page, so on
    // another one these cases would prove nothing.
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the values are chosen for code page 1252, the system's is " << ::GetACP();
    // The byte E9 is é in code page 1252. The blanks around 8 and the quotes around quoted show
    // whether the conversion keeps the way these values read.
    const std::string before = "[MainForm]\r\ntxtTitle=Caf\xE9\r\ntxtTop= 8 \r\n"
                               "[Other]\r\nx=\"quoted\"\r\n";
    // The fullwidth quotes are the sharpest case: as plain ones they would look like an enclosing
    // pair, and the value would read back as Noir.
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"fullwidth letters, best fit plain ones", "\xEF\xBC\xA3:\\\xEF\xBC\xA6ilme"},
        {"fullwidth quotes, best fit plain ones", "\xEF\xBC\x82Noir\xEF\xBC\x82"},
        {"a letter with a macron, best fit without", "M\xC4\x81ori"},
        {"a CJK letter, no mapping at all", "\xE4\xB8\x80"},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        const std::string file = temp / "Kestrova.ini";
        WriteBytes(file, before);
        IniFile::SetIniValue("MainForm", "txtOutputFolder", c.value, file);
        const std::string bytes = ReadBytes(file);
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << c.name;
        EXPECT_EQ(UnicodeProfileValue(file, "MainForm", "txtOutputFolder"), c.value) << c.name;
        EXPECT_EQ(Lookup(file, "MainForm", "txtOutputFolder"), c.value) << c.name;
        // These are values as a reader returns them, without blanks and quotes. The first element
        // names the tuple type, which the braces after it take over.
        for (const auto& [section, key, value] : {std::tuple{"MainForm", "txtTitle", "Café"},
                                                  {"MainForm", "txtTop", "8"},
                                                  {"Other", "x", "quoted"}})
            EXPECT_EQ(UnicodeProfileValue(file, section, key), std::optional<std::string>(value))
                << c.name << ": " << key;
        // The next value that the code page could hold stays in the file's new encoding.
        IniFile::SetIniValue("MainForm", "txtTitle", "Café noir", file);
        EXPECT_EQ(ReadBytes(file).substr(0, 2), "\xFF\xFE") << c.name;
        EXPECT_EQ(UnicodeProfileValue(file, "MainForm", "txtTitle"), "Café noir") << c.name;
        // Going back to 8-bit text for the new title would damage this value, which only UTF-16
        // holds here.
        EXPECT_EQ(UnicodeProfileValue(file, "MainForm", "txtOutputFolder"), c.value) << c.name;
    }
}

TEST(IniProfileWin32, TheStoreReadsWhatWindowsWrote) {
    const std::string values[] = {"C:\\Vidéos", "Café", "日本語", "\U0001D11E"};
    for (const Start& start : kStarts) {
        // In a file without a mark, Windows writes even wide text in the code page, where
        // characters such as 日本語 can be lost before the store reads them.
        if (!start.unicode)
            continue;
        TempFolder temp;
        const std::string file = temp / "Kestrova.ini";
        WriteBytes(file, start.bytes);
        // A failed write ends the test at once, since the lookups below would then report errors
        // that are not the store's.
        for (size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(::WritePrivateProfileStringW(L"MainForm",
                                                     Wide("k" + std::to_string(i)).c_str(),
                                                     Wide(values[i]).c_str(), Wide(file).c_str()));
        EXPECT_EQ(ReadBytes(file).substr(0, 2), start.bytes.substr(0, 2)) << start.name;
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(Lookup(file, "MainForm", "k" + std::to_string(i)), values[i])
                << start.name << ": " << values[i];
    }
}

// Files as other programs leave them: both readers find the same.
TEST(IniProfileWin32, TheStoreReadsLikeWindows) {
    // The rows carry no expected value: whatever Windows answers is the expectation.
    const struct {
        const char* name;
        std::string bytes;
        const char* section;
        const char* key;
    } cases[] = {
        {"plain", "[S]\r\nk=v\r\n", "S", "k"},
        {"Ctrl-Z at the end", "[S]\r\nk=Film\x1A", "S", "k"},
        {"Ctrl-Z line", "[S]\r\nk=1\r\n\x1A", "S", "k"},
        {"Ctrl-Z around",
         "\x1A[S]\x1A\r\n\x1Ak\x1A=\x1A"
         "1\x1A\r\n",
         "S", "k"},
        {"Ctrl-Z inside brackets", "[\x1AS\x1A]\r\nk=1\r\n", "S", "k"},
        {"blanks inside brackets", "[ S ]\r\nk=1\r\n", "S", "k"},
        {"Ctrl-Z inside",
         "[S]\r\nk=a\x1A"
         "b\r\n",
         "S", "k"},
        {"vertical tab and form feed", "[S]\r\n\vk\f=\f\vFilm\v\f\r\n", "S", "k"},
        {"UTF-8 mark", "\xEF\xBB\xBF[S]\r\nk=C:\\Vid\xC3\xA9os\r\n", "S", "k"},
        {"UTF-8 mark, a byte that is no UTF-8", "\xEF\xBB\xBF[S]\r\nk=a\xE9z\r\n", "S", "k"},
        {"UTF-8 mark with Ctrl-Z", "\xEF\xBB\xBF[S]\r\nk=Caf\xC3\xA9\x1A\r\n", "S", "k"},
        {"UTF-8 mark with names beyond ASCII", "\xEF\xBB\xBF[S\xC3\xA9]\r\nk\xC3\xA9=1\r\n", "Sé",
         "ké"},
        {"UTF-16", Utf16File(u"[S]\r\nk=Café\r\n"), "S", "k"},
        {"UTF-16 with Ctrl-Z", Utf16File(u"[S]\r\nk=Café\x1A\r\n"), "S", "k"},
        {"UTF-16 with quotes", Utf16File(u"[S]\r\nk = \" x \" \r\n"), "S", "k"},
        {"UTF-16 big-endian", Utf16File(u"[S]\r\nk=Café\r\n", kBigEndian), "S", "k"},
        {"UTF-16 without mark", Utf16File(u"[S]\r\nk=Café\r\n").substr(2), "S", "k"},
        {"UTF-16 of odd length", Utf16File(u"[S]\r\nk=v\r\n") + "A", "S", "k"},
        {"system text", "[S]\r\nk=Caf\xE9\r\n", "S", "k"},
        {"CR line ends", "[S]\rk=1\rj=2\r", "S", "j"},
        {"other spaces are no blanks", Utf16File(u"[S]\r\nk=\u00A0\u3000v\u2028\x1C\r\n"), "S",
         "k"},
        {"later section of the same name", "[S]\r\na=1\r\n[S]\r\nk=2\r\n", "S", "k"},
        {"header without closing bracket", "[S\r\nk=1\r\n", "S", "k"},
        {"text after the header", "[S]x\r\nk=1\r\n", "S", "k"},
        {"brackets in a value", "[S]\r\nk=[x]\r\nj=1\r\n", "S", "j"},
    };
    TempFolder temp;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case has its own path, from case0.ini on, so neither reader can meet the content of
        // an earlier one.
        const std::string file = temp / ("case" + std::to_string(i) + ".ini");
        WriteBytes(file, cases[i].bytes);
        // Two missing keys count as agreement, but a missing key and an empty value do not.
        EXPECT_EQ(Lookup(file, cases[i].section, cases[i].key),
                  UnicodeProfileValue(file, cases[i].section, cases[i].key))
            << cases[i].name;
    }
}

} // namespace
} // namespace kestrova
