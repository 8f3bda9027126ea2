// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/process.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace kestrova::testing {

// A message bus of the test's own: a dbus-daemon listening on a socket in the test's
// temporary folder, so that no test reaches the machine's own buses. Ended with the object.
class PrivateBus {
public:
    // Writes the configuration, starts the daemon and waits for its socket to appear. Failure
    // throws nothing here: a daemon that does not start, or no socket within ten seconds, shows in
    // Running, which a test should ask before it uses Address.
    explicit PrivateBus(const std::filesystem::path& folder) : socket_((folder / "bus").string()) {
        const std::string configuration = (folder / "bus.conf").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the daemon reads it.
        std::ofstream(configuration, std::ios::trunc)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << socket_
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        // With --nofork the daemon stays in the process started here, so Terminate and Poll act on
        // the daemon itself.
        if (!daemon_.Start("dbus-daemon --nofork --config-file=\"" + configuration + "\""))
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(socket_) && std::chrono::steady_clock::now() < deadline)
            platform::Pause(10);
    }
    ~PrivateBus() {
        if (daemon_.Started()) {
            daemon_.Terminate();
            // Waits without a limit for the daemon to end before its process is released.
            while (daemon_.Poll() == platform::kWaitRunning)
                platform::Pause(5);
            daemon_.Release();
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Looks afresh for the socket's file at each call, but does not poll whether the daemon has
    // ended since.
    bool Running() const { return daemon_.Started() && std::filesystem::exists(socket_); }
    std::string Address() const { return "unix:path=" + socket_; }

private:
    std::string socket_;
    platform::Process daemon_;
};

} // namespace kestrova::testing
