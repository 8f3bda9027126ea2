#pragma once

#include "support/path_style.h"

#include <string>

namespace kestrova {

// Every "\" of a path doubled, as the compressor's script language wants it inside quotes.
std::string DoubledBackslashes(const std::string& path);

// The compressor's job list VirtualDub.jobs with one job: open the script, apply the
// configuration text (inserted unchanged), cut the frame range, save the AVI named after the
// title into the work folder. The title is passed twice because the run reads it afresh for
// its header line and for the save call. Lines end in CR LF, the last one included.
// Raises Overflow when an offset is too large to be written.
std::string JobText(const std::string& WorkFolder, const std::string& headerTitle,
                    const std::string& ConfigurationText, const std::string& StartOffset,
                    const std::string& StopOffset, const std::string& saveTitle, PathStyle style);

} // namespace kestrova
