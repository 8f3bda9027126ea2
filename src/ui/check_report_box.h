// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/check_report.h"

class QWidget;

namespace kestrova::ui {

// The check's box over the window owner, modal for it: the report's icon, title and text,
// OK alone or Yes and No with No the default. True when the user answered Yes; Escape and the
// close box answer No (or OK).
bool ShowCheckReportBox(QWidget& owner, const form::CheckReport& report);

} // namespace kestrova::ui
