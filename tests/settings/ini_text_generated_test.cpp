// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using IniText::FindValue;
using IniText::FirstLine;
using IniText::WithValue;

// Pieces that settings text is made of, and the ones that trip parsers up.
const std::vector<std::string> kPieces = {
    "[s]",
    "[t]",
    "[ S ]",
    "[u",
    "]",
    "[",
    "a=",
    "b =",
    " A=",
    "a",
    "=",
    "x",
    ";",
    "\"",
    "'",
    " ",
    "\t",
    "\r",
    "\n",
    "\r\n",
    "\xEF\xBB\xBF",
    "\xFF",
    std::string(1, '\0'),
    "#&# Empty #&#",
    "é",
    "\x1A",
    "\v",
};

// Joins the picks without separators, so neighbours can form something new: "[u" followed by "]"
// is a whole section header, while on its own it is an unclosed one. Zero pieces give an empty
// text.
std::string Generated(std::mt19937& random, size_t pieces) {
    std::uniform_int_distribution<size_t> pick(0, kPieces.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text;
    for (size_t i = 0; i < pieces; ++i) {
        // About one pick in eight is a random byte instead, which reaches byte values that the
        // list doesn't hold.
        if (random() % 8 == 0)
            text.push_back(static_cast<char>(byte(random)));
        else
            text += kPieces[pick(random)];
    }
    return text;
}

const std::vector<std::string> kSections = {"s", "S", " s ", "t", "u"};
const std::vector<std::string> kKeys = {"a", "A", "b", " b", "x"};

// Tells whether two names should count as one in a lookup: blanks around them and the case of
// letters are ignored, so " s " equals "S". The write check uses it to know which lookups a write
// may change.
bool Same(std::string a, std::string b) {
    auto canonical = [](std::string name) {
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    return canonical(std::move(a)) == canonical(std::move(b));
}

// The same text in code units of another width, each byte becoming the unit of its value.
template <class Char> std::basic_string<Char> Widened(const std::string& text) {
    std::basic_string<Char> widened;
    // Without the step through unsigned char, a byte 0xFF would be sign-extended where char is
    // signed, and would become 0xFFFF instead of 0x00FF in a char16_t.
    for (const char c : text)
        widened.push_back(static_cast<Char>(static_cast<unsigned char>(c)));
    return widened;
}

// On any text: a write gives its value back, leaves every other key's lookup as it was, and
// a second equal write changes nothing.
template <class Char> void CheckWritesKeepEveryOtherKey(unsigned seed, int rounds) {
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        const auto text = Widened<Char>(Generated(random, random() % 40));
        const std::string& sectionName = kSections[random() % kSections.size()];
        // The key "x" is taken a third of the time. No piece has it together with its "=", so the
        // text seldom holds it and the write has to add it.
        const std::string& keyName = kKeys[random() % 3 == 0 ? 4 : random() % 4];
        const auto section = Widened<Char>(sectionName);
        const auto key = Widened<Char>(keyName);
        const auto value = Widened<Char>(Generated(random, random() % 6));

        const auto written = WithValue(text, section, key, value);
        // The generated value may hold line breaks, and only its first line is expected back.
        ASSERT_EQ(FindValue(written, section, key), std::basic_string<Char>(FirstLine(value)))
            << "round " << round;
        ASSERT_EQ(WithValue(written, section, key, value), written) << "round " << round;
        for (const std::string& otherSection : kSections) {
            for (const std::string& otherKey : kKeys) {
                // Other spellings of the written key change along with it. For [S] and "b" that
                // skips three sections times two keys, 6 of the 25 pairs, and compares the other
                // 19.
                if (Same(otherSection, sectionName) && Same(otherKey, keyName))
                    continue;
                const auto s = Widened<Char>(otherSection);
                const auto k = Widened<Char>(otherKey);
                ASSERT_EQ(FindValue(written, s, k), FindValue(text, s, k))
                    << "round " << round << ": [" << otherSection << "] " << otherKey;
            }
        }
    }
}

TEST(IniTextGenerated, WritesKeepEveryOtherKeyOnAnyText) {
    // The seed is fixed, so the same standard library produces the same texts again and a reported
    // round can be repeated.
    CheckWritesKeepEveryOtherKey<char>(20240607, 20000);
}

TEST(IniTextGenerated, WritesKeepEveryOtherKeyOnAnyUtf16Text) {
    CheckWritesKeepEveryOtherKey<char16_t>(20250118, 5000);
}

TEST(IniTextGenerated, AnyBytesAreReadWithoutHarm) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 200, '\0');
        for (char& c : text)
            c = static_cast<char>(byte(random));
        const std::string& section = kSections[random() % kSections.size()];
        const std::string& key = kKeys[random() % kKeys.size()];
        // The text is also the value written into itself, so line breaks, brackets and zero bytes
        // turn up on both sides of the write.
        const std::string written = WithValue(text, section, key, text);
        ASSERT_EQ(FindValue(written, section, key), std::string(FirstLine(text)));
        ASSERT_EQ(WithValue(written, section, key, text), written);
    }
}

} // namespace
} // namespace kestrova
