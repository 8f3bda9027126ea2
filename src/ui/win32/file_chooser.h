// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/choosers.h"

#include <optional>
#include <string>

namespace kestrova::ui::win32 {

// The system's open-file or save-file dialog in front of the request's owner, offering the
// entries of the request's filter and proposing its file name; saving adds the first entry's
// extension to a name without one and asks before replacing a file. The chosen file's full
// path, or nothing when the user cancelled. A proposal that is no usable file name is left
// out; a dialog that cannot be shown at all raises a Failure.
std::optional<std::string> ChooseFileWithWindows(const form::FileRequest& request);

} // namespace kestrova::ui::win32
