// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_view.h"

#include <QDBusConnection>

namespace kestrova::ui {

// The desktop's launcher entry of the program, the one its desktop file makes: the docks of
// KDE Plasma and GNOME show a progress bar on it from the Update signal of
// com.canonical.Unity.LauncherEntry on the session bus. Nothing is sent where bus is not
// connected (no session bus), and nothing is reported.
void ShowLauncherProgress(const QDBusConnection& bus, const form::TaskbarProgress& progress);

} // namespace kestrova::ui
