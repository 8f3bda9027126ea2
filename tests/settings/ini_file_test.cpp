// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_file.h"

#include "common/temp_folder.h"
#include "platform/file_system.h"
#include "settings_files.h"
#include "support/error_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using IniFile::SetIniValue;
using testing::Listing;
using testing::Lookup;
using testing::ReadBytes;
using testing::TempFolder;
using testing::Utf16File;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Pins down, byte for byte, how a value is looked up in an INI file by section and key and how
// SetIniValue changes one. Most tests walk a table: they put a case's bytes into one file in a
// temporary folder, read or write one key, and compare the value or the whole file, with the
// case's name in the failure message. The reading tests fix the rules that the writing tests lean
// on, since a written value must come back through the same lookup. kBigEndian goes to Utf16File
// as its second argument, so that the call shows its byte order.
constexpr bool kBigEndian = false;

// The file's bytes are a std::string because the UTF-16 rows hold zero bytes, at which a plain C
// string would end.
struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    // Nothing means that the key was not found, which differs from an empty text: "k=" gives "", a
    // line "k" without "=" gives nothing.
    std::optional<std::string> expected;
};

TEST(GetIniValue, ReadsAsTheWindowsProfileFunctionsDo) {
    const std::optional<std::string> absent;
    // Blanks go first, then one pair of equal quotes: k=  "a"  gives a, while the blanks within "
    // Film  " stay. Ctrl-Z, vertical tab and form feed count as blanks at the edges but not inside
    // a value. The search ends with the first section of the name, so a key that stands only in a
    // second [s] is absent. Literals such as "\x1A" "b" are split because a hex escape would
    // otherwise take the following b as another digit.
    const ReadCase cases[] = {
        {"plain", "[MainForm]\r\ntxtTitle=Film\r\n", "MainForm", "txtTitle", "Film"},
        {"names in any case", "[mainform]\r\nTXTTITLE=Film\r\n", "MainForm", "txtTitle", "Film"},
        {"blanks around names", "  [ MainForm ]  \r\n \t txtTitle \t=Film\r\n", "MainForm",
         "txtTitle", "Film"},
        {"blanks around the asked names", "[S]\r\nk=1\r\n", " S ", " k\t", "1"},
        {"blanks around the value", "[S]\r\nk= \t Film  \t\r\n", "S", "k", "Film"},
        {"blanks inside the value", "[S]\r\nk= a  b \r\n", "S", "k", "a  b"},
        {"Ctrl-Z at the end", "[S]\r\nk=Film\x1A", "S", "k", "Film"},
        {"Ctrl-Z around names and value",
         "\x1A[\x1AS\x1A]\x1A\r\n\x1Ak\x1A=\x1A"
         "1\x1A\r\n",
         "S", "k", "1"},
        {"Ctrl-Z after the last line", "[S]\r\nk=1\r\n\x1A", "S", "k", "1"},
        {"vertical tab and form feed", "[S]\r\n\vk\f=\f\vFilm\v\f\r\n", "S", "k", "Film"},
        {"Ctrl-Z inside the value",
         "[S]\r\nk=a\x1A"
         "b\r\n",
         "S", "k",
         "a\x1A"
         "b"},
        {"double quotes", "[S]\r\nk=\"  Film  \"\r\n", "S", "k", "  Film  "},
        {"single quotes", "[S]\r\nk=' Film '\r\n", "S", "k", " Film "},
        {"quotes inside blanks", "[S]\r\nk=  \"a\"  \r\n", "S", "k", "a"},
        {"only the outer pair", "[S]\r\nk=\"a\"b\"\r\n", "S", "k", "a\"b"},
        {"unequal quotes", "[S]\r\nk=\"Film'\r\n", "S", "k", "\"Film'"},
        {"one quote", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        {"a pair of quotes", "[S]\r\nk=\"\"\r\n", "S", "k", ""},
        {"the first =", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        {"nothing after =", "[S]\r\nk=\r\n", "S", "k", ""},
        {"first of two keys", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        {"first of two sections", "[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n", "S", "b", absent},
        {"key of the first section", "[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\n", "S", "a", "1"},
        {"line without =", "[S]\r\nk\r\n", "S", "k", absent},
        {"comment", "[S]\r\n;k=1\r\n", "S", "k", absent},
        {"indented comment", "[S]\r\n \t;k=1\r\n", "S", "k", absent},
        {"after blank lines", "[S]\r\n\r\n \t\r\nk=1\r\n", "S", "k", "1"},
        {"LF line ends", "[S]\nk=1\nj=2\n", "S", "j", "2"},
        {"CR line ends", "[S]\rk=1\rj=2\r", "S", "j", "2"},
        {"mixed line ends", "[T]\rx=0\n[S]\r\nk=1\nj=2", "S", "j", "2"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "1"},
        {"last line without line end", "[S]\r\nk=1", "S", "k", "1"},
        {"text after the header", "[S] ; note\r\nk=1\r\n", "S", "k", "1"},
        {"key before any section", "k=1\r\n[S]\r\n", "S", "k", absent},
        {"key of another section", "[T]\r\nk=1\r\n[S]\r\nj=2\r\n", "S", "k", absent},
        {"longer section name", "[MainForm2]\r\nk=1\r\n", "MainForm", "k", absent},
        {"longer key name", "[S]\r\nkey=1\r\n", "S", "k", absent},
        {"empty file", "", "S", "k", absent},
        {"300 characters", "[S]\r\nk=" + std::string(300, 'x') + "\r\n", "S", "k",
         std::string(300, 'x')},
    };
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    // The same path is written again for each case, so a lookup must see the new bytes and nothing
    // of the case before.
    for (const ReadCase& c : cases) {
        WriteBytes(file, c.file);
        EXPECT_EQ(Lookup(file, c.section, c.key), c.expected) << c.name;
    }
}

// The reserved texts are recognised after blanks and quotes are gone, so "#&# Empty #&#" in quotes
// still reads as an empty value. The match covers the whole value and its case: a final dot or a
// small e in empty makes it ordinary text.
TEST(GetIniValue, ReservedTextsAreComparedExactly) {
    const std::optional<std::string> absent;
    const struct {
        const char* stored;
        std::optional<std::string> expected;
    } cases[] = {
        {"#&# Empty #&#", ""},
        {"", ""},
        {"#&# NotFound #&#", absent},
        {"  #&# NotFound #&#  ", absent},
        {"\"#&# Empty #&#\"", ""},
        {"#&# empty #&#", "#&# empty #&#"},
        {"#&# notfound #&#", "#&# notfound #&#"},
        {"#&# Empty #&#.", "#&# Empty #&#."},
    };
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    for (const auto& c : cases) {
        WriteBytes(file, std::string("[S]\r\nk=") + c.stored + "\r\n");
        EXPECT_EQ(Lookup(file, "S", "k"), c.expected) << c.stored;
    }
}

TEST(GetIniValue, ReadsTheEncodingItsFirstBytesDeclare) {
    const std::optional<std::string> absent;
    // A mark counts only as the first bytes of the file; further down it becomes part of the key's
    // name, and k is not found. What cannot be decoded, a stray byte or half a surrogate pair,
    // turns into U+FFFD and leaves its neighbours alone. An odd last byte in UTF-16 is ignored.
    // Cutting off the first two bytes with substr(2) removes the mark, after which the zero bytes
    // between the letters keep [S] from matching.
    const ReadCase cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF[S]\r\nk=C:\\Vid\xC3\xA9os\r\n", "S", "k", "C:\\Vidéos"},
        {"UTF-8 mark, names beyond ASCII", "\xEF\xBB\xBF[Sé]\r\nké=1\r\n", "Sé", "ké", "1"},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", "S", "k", absent},
        {"UTF-8 mark, a byte that is no UTF-8", "\xEF\xBB\xBF[S]\r\nk=a\xE9z\r\n", "S", "k",
         "a\uFFFDz"},
        {"UTF-8 mark not at the start", "[S]\r\n\xEF\xBB\xBFk=1\r\n", "S", "k", absent},
        {"UTF-16", Utf16File(u"[S]\r\nk=Café\r\n"), "S", "k", "Café"},
        {"UTF-16, names beyond ASCII", Utf16File(u"[Sé]\r\nké=日本\r\n"), "Sé", "ké", "日本"},
        {"UTF-16 beyond the basic plane", Utf16File(u"[S]\r\nk=\U0001D11E\r\n"), "S", "k",
         "\U0001D11E"},
        {"UTF-16 lone surrogate",
         Utf16File(u"[S]\r\nk=a\xD800"
                   u"b\r\n"),
         "S", "k",
         "a\uFFFD"
         "b"},
        {"UTF-16 blanks, quotes and Ctrl-Z", Utf16File(u"[S]\r\nk = \" x \"\x1A\r\n"), "S", "k",
         " x "},
        {"UTF-16 LF line ends", Utf16File(u"[T]\nk=0\n[S]\nk=1"), "S", "k", "1"},
        {"UTF-16 of odd length", Utf16File(u"[S]\r\nk=v\r\n") + "\x41", "S", "k", "v"},
        {"UTF-16 big-endian", Utf16File(u"[S]\r\nk=Café\r\n", kBigEndian), "S", "k", "Café"},
        {"UTF-16 mark alone", Utf16File(u""), "S", "k", absent},
        {"UTF-16 without a mark is 8-bit text", Utf16File(u"[S]\r\nk=v\r\n").substr(2), "S", "k",
         absent},
    };
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    for (const ReadCase& c : cases) {
        WriteBytes(file, c.file);
        EXPECT_EQ(Lookup(file, c.section, c.key), c.expected) << c.name;
    }
}

TEST(GetIniValue, EveryLookupReadsTheFile) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    WriteBytes(file, "[S]\r\nk=1\r\n");
    EXPECT_EQ(Lookup(file, "S", "k"), "1");
    // The new content has the same length as the old, so a stored copy that is checked by file
    // size alone would still answer 1 here.
    WriteBytes(file, "[S]\r\nk=2\r\n");
    EXPECT_EQ(Lookup(file, "S", "k"), "2");
    SetIniValue("S", "k", "3", file);
    EXPECT_EQ(Lookup(file, "S", "k"), "3");
}

// Value and after differ wherever the store has to quote, cut or replace the text. After is the
// whole file, so a change to any other line shows as well.
struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nothing: no file yet
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

TEST(SetIniValue, ChangesOnlyTheKeysLine) {
    const std::optional<std::string> noFile;
    // A replaced line is rewritten as key=value in the caller's spelling, without its old blanks
    // but with its own line end: "  a = 1 \r" becomes "a=9\r". A new key goes after the last key
    // of the first matching section, ahead of trailing blank lines and comments, or right under
    // the header if there is no key. New lines take the file's kind of line end, CR LF in an empty
    // file, and an open last line is closed first. A value stops at its first CR or LF, and an
    // empty one is stored as the reserved text.
    const WriteCase cases[] = {
        {"new file", noFile, "MainForm", "txtTitle", "Film", "[MainForm]\r\ntxtTitle=Film\r\n"},
        {"empty file", "", "S", "a", "1", "[S]\r\na=1\r\n"},
        {"replaced in place", "[S]\r\na=1\r\nb=2\r\n", "S", "a", "9", "[S]\r\na=9\r\nb=2\r\n"},
        {"other lines kept", "; c\n[S]\r\n  a = 1 \rb=2", "S", "a", "9", "; c\n[S]\r\na=9\rb=2"},
        {"matched in any case", "[s]\r\nA=1\r\n", "S", "a", "9", "[s]\r\na=9\r\n"},
        {"first of two keys", "[S]\r\na=1\r\na=2\r\n", "S", "a", "3", "[S]\r\na=3\r\na=2\r\n"},
        {"first of two sections", "[S]\r\na=1\r\n[S]\r\nb=2\r\n", "S", "b", "3",
         "[S]\r\na=1\r\nb=3\r\n[S]\r\nb=2\r\n"},
        {"after the last key", "[S]\r\na=1\r\n\r\n; note\r\n[T]\r\nc=3\r\n", "S", "b", "2",
         "[S]\r\na=1\r\nb=2\r\n\r\n; note\r\n[T]\r\nc=3\r\n"},
        {"section without keys", "[S]\r\n; note\r\n[T]\r\n", "S", "b", "2",
         "[S]\r\nb=2\r\n; note\r\n[T]\r\n"},
        {"a comment is no key", "[S]\r\n;a=1\r\n", "S", "a", "2", "[S]\r\na=2\r\n;a=1\r\n"},
        {"LF file", "[S]\na=1\n", "S", "b", "2", "[S]\na=1\nb=2\n"},
        {"CR file", "[S]\ra=1\r", "S", "b", "2", "[S]\ra=1\rb=2\r"},
        {"last line without line end", "[S]\r\na=1", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        {"new section at the end", "[T]\r\nc=3\r\n", "S", "a", "1", "[T]\r\nc=3\r\n[S]\r\na=1\r\n"},
        {"new section after an open line", "[T]\nc=3", "S", "a", "1", "[T]\nc=3\n[S]\na=1\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "2",
         "\xEF\xBB\xBF[S]\r\na=2\r\n"},
        {"empty value", "[S]\r\na=1\r\n", "S", "a", "", "[S]\r\na=#&# Empty #&#\r\n"},
        {"line break ends the value", "[S]\r\na=1\r\nb=2\r\n", "S", "a", "x\r\nb=evil",
         "[S]\r\na=x\r\nb=2\r\n"},
        {"LF ends the value", "[S]\r\na=1\r\n", "S", "a", "x\n[T]\nc=3", "[S]\r\na=x\r\n"},
        {"CR ends the value", "[S]\r\na=1\r\n", "S", "a", "x\r[T]", "[S]\r\na=x\r\n"},
        {"line break first", "[S]\r\na=1\r\n", "S", "a", "\nb=2", "[S]\r\na=#&# Empty #&#\r\n"},
    };
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    for (const WriteCase& c : cases) {
        // Removing a file that does not exist is no error, so this also works in the first round.
        // Without it, a case that starts with no file would find the one from the round before.
        fs::remove(file);
        // An empty text still creates a file of zero bytes; only a missing one leaves the path
        // free.
        if (c.before)
            WriteBytes(file, *c.before);
        SetIniValue(c.section, c.key, c.value, file);
        EXPECT_EQ(ReadBytes(file), c.after) << c.name;
        // The folder must hold nothing but the settings file, so a write may leave no helper file
        // beside it.
        EXPECT_EQ(Listing(temp.Path()), std::vector<std::string>{"settings.ini"}) << c.name;
    }
}

TEST(SetIniValue, EveryValueComesBackAsWritten) {
    // Values whose edges a reader would strip, by blanks, Ctrl-Z or a pair of equal quotes, get an
    // extra pair of double quotes: 'single' is stored as "'single'", and reading removes just the
    // outer pair. A lone quote or "half has no partner to lose and is stored bare. The values of
    // 300 and 5000 characters show that length does not cut them.
    const struct {
        std::string value;
        std::string line; // as it stands in the file, before the conversion to system text
    } cases[] = {
        {"C:\\Program Files\\Java\\bin\\java.exe", "k=C:\\Program Files\\Java\\bin\\java.exe"},
        {" lead", "k=\" lead\""},
        {"trail ", "k=\"trail \""},
        {"\t both \t", "k=\"\t both \t\""},
        {"\"quoted\"", "k=\"\"quoted\"\""},
        {"'single'", "k=\"'single'\""},
        {"\"", "k=\""},
        {"'", "k='"},
        {"\"\"", "k=\"\"\"\""},
        {"\"half", "k=\"half"},
        {"a=b", "k=a=b"},
        {"=", "k=="},
        {";no comment", "k=;no comment"},
        {"\x1A"
         "end",
         "k=\"\x1A"
         "end\""},
        {"end\x1A", "k=\"end\x1A\""},
        {"\vtab", "k=\"\vtab\""},
        {"[S]", "k=[S]"},
        {"#&# empty #&#", "k=#&# empty #&#"},
        {"Überspielen", "k=Überspielen"},
        {std::string(300, 'x'), "k=" + std::string(300, 'x')},
        {"/home/" + std::string(5000, 'p') + "/x.vcf",
         "k=/home/" + std::string(5000, 'p') + "/x.vcf"},
        {"", "k=#&# Empty #&#"},
    };
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    for (const auto& c : cases) {
        // The key exists beforehand, so each round tests a replacement, and j=0 above it must stay
        // as it is.
        WriteBytes(file, "[S]\r\nj=0\r\nk=old\r\n");
        SetIniValue("S", "k", c.value, file);
        // The file starts without a mark and is therefore 8-bit system text, so the expected line
        // passes through the same conversion before the bytes are compared.
        EXPECT_EQ(ReadBytes(file),
                  "[S]\r\nj=0\r\n" + platform::ToSystemText(c.line).value() + "\r\n")
            << c.value;
        EXPECT_EQ(Lookup(file, "S", "k"), c.value) << c.value;
    }
}

TEST(SetIniValue, WritesInTheFilesOwnEncoding) {
    const std::string mark = "\xEF\xBB\xBF";
    // New text is encoded like the rest of the file: é becomes C3 A9 after a UTF-8 mark and one
    // 16-bit unit in UTF-16. Other lines must not pass through a lossy conversion, which the lone
    // surrogates D800 and DC00 would reveal by turning into U+FFFD. The odd last byte stays at the
    // very end, behind the changed line.
    const WriteCase cases[] = {
        {"UTF-8 mark", mark + "[S]\r\nk=old\r\n", "S", "k", "C:\\Vidéos",
         mark + "[S]\r\nk=C:\\Vid\xC3\xA9os\r\n"},
        {"UTF-8 mark, new key and section", mark + "[T]\nj=1\n", "Sé", "ké", "Café",
         mark + "[T]\nj=1\n[Sé]\nké=Caf\xC3\xA9\n"},
        {"UTF-8 mark alone", mark, "S", "k", "1", mark + "[S]\r\nk=1\r\n"},
        {"UTF-16", Utf16File(u"[S]\r\nk=old\r\nj=2\r\n"), "S", "k", "Café",
         Utf16File(u"[S]\r\nk=Café\r\nj=2\r\n")},
        {"UTF-16, new key", Utf16File(u"[S]\nj=2\n"), "S", "k", "日本",
         Utf16File(u"[S]\nj=2\nk=日本\n")},
        {"UTF-16, new section", Utf16File(u"[T]\r\nj=2"), "S", "k", "\U0001D11E",
         Utf16File(u"[T]\r\nj=2\r\n[S]\r\nk=\U0001D11E\r\n")},
        {"UTF-16 mark alone", Utf16File(u""), "S", "k", "1", Utf16File(u"[S]\r\nk=1\r\n")},
        {"UTF-16, blanks kept by quotes", Utf16File(u"[S]\r\nk=1\r\n"), "S", "k", " x ",
         Utf16File(u"[S]\r\nk=\" x \"\r\n")},
        {"UTF-16, empty value", Utf16File(u"[S]\r\nk=1\r\n"), "S", "k", "",
         Utf16File(u"[S]\r\nk=#&# Empty #&#\r\n")},
        {"UTF-16, other characters untouched", Utf16File(u"\xD800[T]\r\nk=\xDC00\r\n[S]\r\n"), "S",
         "k", "1", Utf16File(u"\xD800[T]\r\nk=\xDC00\r\n[S]\r\nk=1\r\n")},
        {"UTF-16, odd byte kept", Utf16File(u"[S]\r\nk=1\r\n") + "\x41", "S", "k", "2",
         Utf16File(u"[S]\r\nk=2\r\n") + "\x41"},
        {"UTF-16 big-endian", Utf16File(u"[S]\r\nk=1\r\n", kBigEndian), "S", "k", "Café",
         Utf16File(u"[S]\r\nk=Café\r\n", kBigEndian)},
    };
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    for (const WriteCase& c : cases) {
        fs::remove(file);
        if (c.before)
            WriteBytes(file, *c.before);
        SetIniValue(c.section, c.key, c.value, file);
        EXPECT_EQ(ReadBytes(file), c.after) << c.name;
        // Comparing bytes proves the encoding; reading the value back proves that lookup and write
        // agree on it, also where quotes were added or the value is empty.
        EXPECT_EQ(Lookup(file, c.section, c.key), c.value) << c.name;
    }
}

TEST(SetIniValue, LineBreaksNeverReachOtherKeys) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    // All three kinds of line end are tried, and one value begins with a break so that nothing is
    // left before it.
    const std::string values[] = {"x\r\n[T]\r\nb=evil", "x\nb=evil", "x\rb=evil", "\r\nb=evil"};
    for (const std::string& value : values) {
        WriteBytes(file, "[S]\r\na=1\r\nb=2\r\n[T]\r\nb=3\r\n");
        SetIniValue("S", "a", value, file);
        // The part before the first break is what survives. For "\r\nb=evil" the break is at 0, so
        // the expected text is empty, which the file holds as the reserved text.
        EXPECT_EQ(Lookup(file, "S", "a"), value.substr(0, value.find_first_of("\r\n")));
        EXPECT_EQ(Lookup(file, "S", "b"), "2");
        EXPECT_EQ(Lookup(file, "T", "b"), "3");
    }
}

TEST(SetIniValue, RewritingTheSameValueLeavesTheFileAsItWas) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    const std::string before = "[S]\r\na=1\r\n";
    WriteBytes(file, before);
    // Setting the time back a whole hour makes any rewrite visible even where the file system
    // keeps coarse times. The stamp is derived from the file's own time, so its fraction is one
    // that the file system can store.
    const auto stamp = fs::last_write_time(file) - std::chrono::hours(1);
    fs::last_write_time(file, stamp);
    SetIniValue("S", "a", "1", file);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(fs::last_write_time(file), stamp);
}

TEST(SetIniValue, WriteThatCannotBeMadeChangesNothingAndIsRaisedNamingTheFile) {
    TempFolder temp;
    // This file has two parts: it stands where a folder would have to be in the second case, and
    // it is the bystander whose content must survive every case.
    WriteBytes(temp / "file.ini", "[S]\r\na=1\r\n");
    fs::create_directory(temp / "folder.ini");
    // The first two paths have no usable folder above the file and expect 76; the third names a
    // folder itself and expects 75.
    const struct {
        std::string name;
        int32_t failure;
    } cases[] = {
        {temp / "missing/x.ini", 76},
        {temp / "file.ini/x.ini", 76},
        {temp / "folder.ini", 75},
    };
    for (const auto& [name, failure] : cases) {
        try {
            SetIniValue("S", "a", "2", name);
            // Reached only if no Failure was raised. It records the error without leaving the
            // test, so the checks below still run.
            ADD_FAILURE() << name << " was written";
        } catch (const Failure& raised) {
            EXPECT_EQ(raised.Info().number, failure) << name;
            EXPECT_TRUE(raised.Info().description.ends_with(": " + name))
                << raised.Info().description;
        }
        // Neither a new "missing" folder nor a half-written helper file may remain after the
        // failed write.
        EXPECT_EQ(Listing(temp.Path()), (std::vector<std::string>{"file.ini", "folder.ini"}))
            << name;
        EXPECT_EQ(ReadBytes(temp / "file.ini"), "[S]\r\na=1\r\n") << name;
        EXPECT_TRUE(fs::is_directory(temp / "folder.ini")) << name;
    }
}

} // namespace
} // namespace kestrova
