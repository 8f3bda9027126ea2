// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/power.h"

#include "platform/posix/sleep_inhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kestrova::platform {
namespace {

QDBusMessage LoginManagerCall(const char* method) {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QString::fromLatin1(method));
}

QString WhyNot(const QDBusMessage& reply) {
    return (reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()).simplified();
}

// The connection to a bus given by its address.
constexpr const char* kConnection = "kestrova-inhibitor";

} // namespace

struct StayAwake::Hold {
    int fd;
};

StayAwake::StayAwake(const std::string& why) {
    const int fd = InhibitSleep(why);
    if (fd >= 0)
        hold_ = std::make_unique<Hold>(Hold{fd});
}

StayAwake::~StayAwake() {
    if (hold_)
        ::close(hold_->fd);
}

int InhibitSleep(const std::string& why, const std::string& busAddress) {
    QDBusConnection bus = busAddress.empty()
                              ? QDBusConnection::systemBus()
                              : QDBusConnection::connectToBus(QString::fromStdString(busAddress),
                                                              QString::fromLatin1(kConnection));
    // A bus of its own is left again once asked; the lock is a descriptor of its own.
    struct Leave {
        bool own;
        ~Leave() {
            if (own)
                QDBusConnection::disconnectFromBus(QString::fromLatin1(kConnection));
        }
    } leave{!busAddress.empty()};
    if (!bus.isConnected()) {
        std::fprintf(stderr, "Kestrova: the machine is not kept awake: there is no system bus\n");
        return -1;
    }
    QDBusMessage request = LoginManagerCall("Inhibit");
    request << QStringLiteral("sleep:idle") << QStringLiteral("Kestrova")
            << QString::fromStdString(why) << QStringLiteral("block");
    const QDBusMessage reply = bus.call(request);
    const QList<QVariant> values = reply.arguments();
    if (reply.type() == QDBusMessage::ReplyMessage && values.size() == 1 &&
        values[0].canConvert<QDBusUnixFileDescriptor>()) {
        // The message's descriptor goes with it: the lock keeps a copy of its own.
        const QDBusUnixFileDescriptor lock = values[0].value<QDBusUnixFileDescriptor>();
        if (lock.isValid()) {
            const int fd = ::fcntl(lock.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
            if (fd >= 0)
                return fd;
        }
    }
    std::fprintf(stderr, "Kestrova: the machine is not kept awake: %s\n",
                 reply.type() == QDBusMessage::ErrorMessage
                     ? WhyNot(reply).toLocal8Bit().constData()
                     : "logind gave no lock");
    return -1;
}

// systemd-logind does the sleeping on Linux; interactive false means no password prompt,
// so the request either goes through at once or is refused.
void SetSuspendState(bool hibernate) {
    QDBusMessage request = LoginManagerCall(hibernate ? "Hibernate" : "Suspend");
    request << false;
    const QDBusMessage reply = QDBusConnection::systemBus().call(request);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return;
    std::fprintf(stderr, "Kestrova: could not %s the machine: %s\n",
                 hibernate ? "hibernate" : "suspend", WhyNot(reply).toLocal8Bit().constData());
}

} // namespace kestrova::platform
