#pragma once

#include "form/choosers.h"

#include <optional>
#include <string>

namespace kestrova::ui {

// Qt's file dialog, in front of the request's owner.
std::optional<std::string> ChooseFileWithQt(const form::FileRequest& request);

} // namespace kestrova::ui
