// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/get_file_name.h"

#include "support/module_names.h"
#include "support/procedure.h"

namespace kestrova::Utilities {
namespace {

// The bytes of the first character of a UTF-8 text; a stray byte counts as a character.
size_t FirstCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    // Below 0xC0 lie ASCII and stray continuation bytes, one byte each; a lead of 0xC3 gives 2,
    // one of 0xE2 gives 3.
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text counts as one byte, so DriveLength's substr never
    // starts past the end.
    return length <= text.size() ? length : 1;
}

// The drive piece ("C:\"): any first character followed by ":\".
size_t DriveLength(std::string_view path, PathStyle style) {
    // The empty path must stop here, because FirstCharacterLength reads the first byte unchecked.
    if (style != PathStyle::Windows || path.empty())
        return 0;
    const size_t first = FirstCharacterLength(path);
    return path.substr(first, 2) == ":\\" ? first + 2 : 0;
}

std::string JoinedPieces(std::string_view rest, bool WithDrive, bool WithFolder, bool WithName,
                         bool WithExtension, PathStyle style) {
    std::string joined;
    if (const size_t drive = DriveLength(rest, style); drive > 0) {
        if (WithDrive)
            joined = rest.substr(0, drive);
        // The drive is cut off even when it is not wanted, so that it cannot turn up in the folder
        // or name piece.
        rest.remove_prefix(drive);
    }
    const size_t slash = rest.rfind(Separator(style));
    const size_t dot = rest.rfind('.');
    const bool hasSlash = slash != std::string_view::npos;
    // A dot in a folder's name starts no extension: "a.b/c" in POSIX style has its dot at 1 and
    // its slash at 3.
    const bool dotAfterSlash = dot != std::string_view::npos && (!hasSlash || dot > slash);
    if (WithFolder && hasSlash)
        joined += rest.substr(0, slash + 1);
    if (WithName) {
        const size_t nameStart = hasSlash ? slash + 1 : 0;
        const size_t nameEnd = dotAfterSlash ? dot : rest.size();
        // For ".ini" both bounds are 0, so the name is empty and the whole text is extension.
        if (nameEnd > nameStart)
            joined += rest.substr(nameStart, nameEnd - nameStart);
    }
    // The dot comes along only behind a name: "a.ini" gives "a.ini" with the name, but "ini"
    // without it.
    if (WithExtension && dotAfterSlash)
        joined += rest.substr(WithName ? dot : dot + 1);
    return joined;
}

} // namespace

std::string GetFileName(std::string_view FullPath, bool WithDrive, bool WithFolder, bool WithName,
                        bool WithExtension, PathStyle style) {
    std::string result;
    Procedure proc(kUtilitiesModule, "GetFileName");
    return proc.Run(result, [&] {
        proc([&] {
            result = JoinedPieces(FullPath, WithDrive, WithFolder, WithName, WithExtension, style);
        });
    });
}

} // namespace kestrova::Utilities
