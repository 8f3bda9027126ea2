#pragma once

#include <string>
#include <vector>

namespace kestrova {

// The VOB files that the picker offers for a folder: the normal files whose names match
// VTS_*.VOB regardless of case, as the file system spells them, in the listing's order (on
// POSIX by name, so that they follow their numbering). The folder text is joined to the pattern as
// it stands, so a folder that already ends in a separator (a drive root) works too.
[[nodiscard]] std::vector<std::string> VobFileNames(const std::string& folder);

// The VOB selection: the names joined with ";", in the order given.
[[nodiscard]] std::string VobSelection(const std::vector<std::string>& tickedNames);

} // namespace kestrova
