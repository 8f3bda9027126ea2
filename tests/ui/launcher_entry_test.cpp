// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/launcher_entry.h"

#include "common/private_bus.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <QVariantMap>

#include <vector>

namespace kestrova::ui {
namespace {

using State = form::TaskbarProgress::State;

// What a dock hears of the launcher entries on the bus.
class Dock : public QObject {
    Q_OBJECT
public:
    // The two arguments of one Update signal; heard keeps them in the order they arrive.
    struct Heard {
        QString entry;
        QVariantMap properties;
    };
    std::vector<Heard> heard;

public slots:
    // The parameter types must agree with the text given to SLOT in the test, which Qt looks up
    // only at run time.
    void Update(const QString& entry, const QVariantMap& properties) {
        heard.push_back({entry, properties});
    }
};

TEST(LauncherEntry, TheDockHearsTheRunsShareUnderTheDesktopFilesName) {
    testing::TempFolder temp;
    testing::PrivateBus bus(temp.Path());
    ASSERT_TRUE(bus.Running());
    const QString address = QString::fromStdString(bus.Address());
    // Two named connections to the test's own bus, so the signal really travels over it as it
    // would between two programs.
    QDBusConnection dockSide = QDBusConnection::connectToBus(address, "dock");
    QDBusConnection ourSide = QDBusConnection::connectToBus(address, "kestrova");
    Dock dock;
    // The empty service and path match any sender and any object, so only the interface and the
    // signal's name select.
    ASSERT_TRUE(dockSide.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry",
                                 "Update", &dock, SLOT(Update(QString, QVariantMap))));
    // A call answered after the dock's match rule: the bus has it from then on.
    ASSERT_TRUE(dockSide.interface()->isServiceRegistered("org.freedesktop.DBus").value());

    // A normal share, a failed one that stays visible, and a default value that takes the bar
    // away.
    ShowLauncherProgress(ourSide, {State::Normal, 0.25});
    ShowLauncherProgress(ourSide, {State::Failed, 0.5});
    ShowLauncherProgress(ourSide, {});
    // Signals arrive only while events run. The count is asserted because the lines below index
    // three entries, and a single sender's signals keep their order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dock.heard.size() == 3; }, 5000));
    for (const Dock::Heard& heard : dock.heard)
        EXPECT_EQ(heard.entry, "application://kestrova.desktop");
    EXPECT_EQ(dock.heard[0].properties.value("progress").toDouble(), 0.25);
    EXPECT_TRUE(dock.heard[0].properties.value("progress-visible").toBool());
    EXPECT_EQ(dock.heard[1].properties.value("progress").toDouble(), 0.5);
    EXPECT_TRUE(dock.heard[1].properties.value("progress-visible").toBool());
    EXPECT_FALSE(dock.heard[2].properties.value("progress-visible").toBool());

    // Qt keeps a named connection until it is told to drop it, so both are dropped before the bus
    // goes out of scope.
    QDBusConnection::disconnectFromBus("dock");
    QDBusConnection::disconnectFromBus("kestrova");
}

TEST(LauncherEntry, WithoutASessionBusNothingHappens) {
    // This name was never connected, so the connection is not open. The test passes if the call
    // simply returns.
    ShowLauncherProgress(QDBusConnection("not connected"), {State::Normal, 0.25});
}

} // namespace
} // namespace kestrova::ui

#include "launcher_entry_test.moc"
