#include "platform/power.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <cstdio>

namespace kestrova::platform {

// systemd-logind does the sleeping on Linux; interactive false means no password prompt,
// so the request either goes through at once or is refused.
void SetSuspendState(bool hibernate) {
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"),
        hibernate ? QStringLiteral("Hibernate") : QStringLiteral("Suspend"));
    request << false;
    const QDBusMessage reply = QDBusConnection::systemBus().call(request);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return;
    const QString why = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    std::fprintf(stderr, "Kestrova: could not %s the machine: %s\n",
                 hibernate ? "hibernate" : "suspend", why.simplified().toLocal8Bit().constData());
}

} // namespace kestrova::platform
