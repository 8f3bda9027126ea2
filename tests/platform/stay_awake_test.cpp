// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/sleep_inhibitor.h"

#include "common/private_bus.h"
#include "common/temp_folder.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace kestrova::platform {
namespace {

using ::testing::HasSubstr;

// logind as far as the inhibitor asks it: Inhibit hands out one end of a pipe as the lock and
// keeps the other, which sees the end of the pipe once every copy of the lock is closed.
class FakeLogin : public QDBusVirtualObject {
public:
    ~FakeLogin() override {
        if (kept_ >= 0)
            ::close(kept_);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("Inhibit"))
            return false;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        {
            const std::lock_guard lock(mutex_);
            asked_ = message.arguments();
            kept_ = ends[0];
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        ::close(ends[1]);
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

    QList<QVariant> Asked() const {
        const std::lock_guard lock(mutex_);
        return asked_;
    }
    // True while some copy of the lock is still open after that many milliseconds; the
    // buses let go of the copies they passed on in their own time.
    bool HeldFor(int milliseconds) const {
        pollfd end{kept_, POLLIN, 0};
        return ::poll(&end, 1, milliseconds) == 0;
    }

private:
    mutable std::mutex mutex_;
    QList<QVariant> asked_;
    int kept_ = -1;
};

class StayAwakeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "platform_power_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }

    testing::TempFolder temp;
    testing::PrivateBus bus{temp.Path()};
};

// logind answers on a thread of its own, as a service of another process would while the
// inhibitor waits for it.
TEST_F(StayAwakeTest, TheLockIsAskedForSleepAndIdleAndHeldUntilClosed) {
    ASSERT_TRUE(bus.Running());
    QThread service;
    service.start();
    FakeLogin login;
    login.moveToThread(&service);
    QDBusConnection loginSide =
        QDBusConnection::connectToBus(QString::fromStdString(bus.Address()), "logind");
    ASSERT_TRUE(loginSide.registerService("org.freedesktop.login1"));
    ASSERT_TRUE(loginSide.registerVirtualObject("/org/freedesktop/login1", &login));
    const int lock = InhibitSleep("Converting My Movie", bus.Address());
    ASSERT_GE(lock, 0);
    EXPECT_EQ(login.Asked(),
              (QList<QVariant>{"sleep:idle", "Kestrova", "Converting My Movie", "block"}));
    EXPECT_TRUE(login.HeldFor(200));
    ::close(lock);
    EXPECT_FALSE(login.HeldFor(10000)) << "released once closed";

    loginSide.unregisterObject("/org/freedesktop/login1");
    QDBusConnection::disconnectFromBus("logind");
    service.quit();
    service.wait();
}

TEST_F(StayAwakeTest, WithoutLogindOrABusOneLineSaysSo) {
    ASSERT_TRUE(bus.Running());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(InhibitSleep("Converting My Movie", bus.Address()), -1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("Kestrova: the machine is not kept awake: "));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(InhibitSleep("Converting My Movie", "unix:path=" + (temp / "no-bus")), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Kestrova: the machine is not kept awake: there is no system bus\n");
}

} // namespace
} // namespace kestrova::platform
