// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace kestrova::platform::win32 {
namespace {

// Converts in two calls: the first, without a buffer, only measures, and the second fills a string
// of that size. Lengths are passed, so no terminator is needed or counted: "é" in UTF-8 goes in as
// 2 bytes and comes out as 1 unit.
std::wstring ToWide(UINT codePage, std::string_view text) {
    if (text.empty())
        return {};
    const int size =
        ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

std::string FromWide(UINT codePage, std::wstring_view wide) {
    // As in ToWide, the API fails on a length of 0, so empty text must not reach it.
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                          size, nullptr, nullptr);
    return text;
}

} // namespace

std::wstring Wide(std::string_view utf8) {
    return ToWide(CP_UTF8, utf8);
}
std::string Utf8(std::wstring_view wide) {
    return FromWide(CP_UTF8, wide);
}
std::optional<std::string> Ansi(std::string_view utf8) {
    const std::wstring wide = Wide(utf8);
    // Empty text ends here: a size of 0 below means failure and would give nothing instead of an
    // empty string.
    if (wide.empty())
        return std::string();
    const UINT codePage = ::GetACP();
    // A system whose code page is UTF-8 carries every character, and takes neither the flag
    // nor the report of a default character.
    const bool carriesAll = codePage == CP_UTF8;
    // Without the flag a look-alike would be put in silently; with it the default character is
    // used, which usedDefault reports.
    const DWORD flags = carriesAll ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const reportDefault = carriesAll ? nullptr : &usedDefault;
    const int length = static_cast<int>(wide.size());
    const int size = ::WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0,
                                           nullptr, reportDefault);
    // A default character reported while measuring already refuses the text, before a string is
    // made for it.
    if (size <= 0 || usedDefault)
        return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    if (::WideCharToMultiByte(codePage, flags, wide.data(), length, text.data(), size, nullptr,
                              reportDefault) != size ||
        usedDefault)
        return std::nullopt;
    return text;
}
// Goes through UTF-16; CP_ACP stands for the code page that GetACP names in Ansi.
std::string Utf8FromAnsi(std::string_view ansi) {
    return Utf8(ToWide(CP_ACP, ansi));
}

} // namespace kestrova::platform::win32
