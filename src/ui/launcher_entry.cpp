// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/launcher_entry.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace kestrova::ui {
namespace {

constexpr const char* kEntry = "application://kestrova.desktop";
constexpr const char* kPath = "/com/canonical/unity/launcherentry/kestrova";

} // namespace

void ShowLauncherProgress(const QDBusConnection& bus, const form::TaskbarProgress& progress) {
    if (!bus.isConnected())
        return;
    QDBusMessage update = QDBusMessage::createSignal(
        QString::fromLatin1(kPath), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"));
    QVariantMap properties;
    // The value is sent even while no bar is wanted; for State::None it is progress-visible, being
    // false, that hides the bar.
    properties.insert(QStringLiteral("progress"), progress.done);
    properties.insert(QStringLiteral("progress-visible"),
                      progress.state != form::TaskbarProgress::State::None);
    // The signal's arguments go by position: first the entry's URI, which tells the docks whose
    // progress this is, then the property map.
    update << QString::fromLatin1(kEntry) << properties;
    bus.send(update);
}

} // namespace kestrova::ui
