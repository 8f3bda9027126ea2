#include "support/get_file_name.h"

#include "support/procedure.h"

namespace kestrova::Utilities {
namespace {

std::string JoinedPieces(std::string_view rest, bool WithDrive, bool WithFolder, bool WithName,
                         bool WithExtension, PathStyle style) {
    std::string joined;
    if (style == PathStyle::Windows && rest.size() >= 3 && rest.substr(1, 2) == ":\\") {
        if (WithDrive)
            joined = rest.substr(0, 3);
        rest.remove_prefix(3);
    }
    const size_t slash = rest.rfind(Separator(style));
    const size_t dot = rest.rfind('.');
    const bool hasSlash = slash != std::string_view::npos;
    const bool dotAfterSlash = dot != std::string_view::npos && (!hasSlash || dot > slash);
    if (WithFolder && hasSlash)
        joined += rest.substr(0, slash + 1);
    if (WithName) {
        const size_t nameStart = hasSlash ? slash + 1 : 0;
        const size_t nameEnd = dotAfterSlash ? dot : rest.size();
        if (nameEnd > nameStart)
            joined += rest.substr(nameStart, nameEnd - nameStart);
    }
    if (WithExtension && dotAfterSlash)
        joined += rest.substr(WithName ? dot : dot + 1);
    return joined;
}

} // namespace

std::string GetFileName(std::string_view FullPath, bool WithDrive, bool WithFolder, bool WithName,
                        bool WithExtension, PathStyle style) {
    std::string result;
    Procedure proc("Utilities", "GetFileName");
    return proc.Run(result, [&] {
        proc([&] {
            result = JoinedPieces(FullPath, WithDrive, WithFolder, WithName, WithExtension, style);
        });
    });
}

} // namespace kestrova::Utilities
