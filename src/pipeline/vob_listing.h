// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

namespace kestrova {

// The VOB files that the picker offers for a folder: the normal files whose names match
// VTS_*.VOB regardless of case, as the file system spells them, in the listing's order (on
// POSIX by name, so that they follow their numbering). The folder is the VOB folder field's
// text, which the pattern joins with a separator of its own: a folder that already ends in
// one (a drive root) then holds two in a row, which the listing reads as one.
[[nodiscard]] std::vector<std::string> VobFileNames(const std::string& folder);

// The same files for a folder that ends in its separator, as the run has normalised it: the
// pattern follows it directly.
[[nodiscard]] std::vector<std::string> VobFileNamesIn(const std::string& normalisedFolder);

// The VOB selection: the names joined with ";", in the order given.
[[nodiscard]] std::string VobSelection(const std::vector<std::string>& tickedNames);

// A stored VOB selection as it is restored for the VOB folder field's folder: unchanged while
// the picker would still offer every one of its names there, else empty.
[[nodiscard]] std::string RestoredVobSelection(const std::string& folder,
                                               const std::string& selection);

} // namespace kestrova
