// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/choosers.h"

#include <optional>
#include <string>

namespace kestrova::ui {

// Qt's file dialog, in front of the request's owner, offering the entries of the request's
// filter; saving adds the first entry's extension to a name without one and asks before
// replacing a file.
std::optional<std::string> ChooseFileWithQt(const form::FileRequest& request);

} // namespace kestrova::ui
