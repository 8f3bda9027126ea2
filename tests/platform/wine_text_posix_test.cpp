// SPDX-License-Identifier: GPL-2.0-or-later
// Text for Windows programs under Wine, in Wine's code page.

#include "platform/wine.h"

#include "support/error_info.h"

#include <gtest/gtest.h>

namespace kestrova::platform {
namespace {

TEST(InCodePage, PutsTextIntoTheWindowsCodePage) {
    struct Case {
        std::string text;
        uint32_t codePage;
        std::string bytes;
    };
    const Case cases[] = {
        {"Z:\\home\\u\\My Movie\\ProjectXOut.m2v\r\n", 1252,
         "Z:\\home\\u\\My Movie\\ProjectXOut.m2v\r\n"},
        {"Vid\xC3\xA9os \xE2\x82\xAC", 1252, "Vid\xE9os \x80"}, // é and € in Western
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         1250,
         "\xA3\xF3"
         "d\x9F"}, // Łódź in Central European
        {"\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xBC", 1251, "\xD4\xE8\xEB\xFC\xEC"}, // Фильм
        {"\xE6\x98\xA0\xE7\x94\xBB", 932, "\x89\x66\x89\xE6"}, // 映画 in Shift-JIS
        {"Am\xC3\xA9lie", 65001, "Am\xC3\xA9lie"},             // UTF-8 itself
        // Bytes of no UTF-8, from an 8-bit configuration file, pass as they are.
        {"SetClipping(10,10,10,10); // \xE9t\xE9\xFF\xC3", 1252,
         "SetClipping(10,10,10,10); // \xE9t\xE9\xFF\xC3"},
        {"", 1252, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InCodePage(c.text, c.codePage), c.bytes) << c.text;
}

TEST(InCodePage, RefusesWhatTheCodePageCannotHold) {
    const std::pair<std::string, uint32_t> cases[] = {
        {"\xE6\x98\xA0\xE7\x94\xBB", 1252}, // 映画 in Western
        {"\xC5\x81"
         "\xC3\xB3"
         "d\xC5\xBA",
         1252},                 // Ł in Western
        {"\xEF\xBC\x82", 1252}, // a fullwidth quote, which has a look-alike
        {"x", 12345},           // no such code page
    };
    for (const auto& [text, codePage] : cases)
        EXPECT_THROW((void)InCodePage(text, codePage), Failure) << text << ' ' << codePage;
}

} // namespace
} // namespace kestrova::platform
