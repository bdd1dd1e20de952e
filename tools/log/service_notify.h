// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What systemd is told when pm48-log runs as a service of Type=notify:
// ready once it records (or waits for the meter), a status line now and then,
// a watchdog ping from the event loop itself, so a loop that hangs is
// restarted, and stopping at the end. Outside systemd it says nothing.
#include <cstdint>
#include <string>

namespace pm48::log {

class ServiceNotify {
public:
    ServiceNotify();
    void ready(const std::string& status);
    // From the event loop's tick: pings the watchdog when due, and shows the
    // status every few seconds.
    void tick(std::int64_t monotonicMs, const std::string& status);
    void stopping();

private:
    bool active_ = false;
    std::int64_t watchdogEveryMs_ = 0;  // 0: no watchdog
    std::int64_t lastPingMs_ = -1;
    std::int64_t lastStatusMs_ = -1;
};

}  // namespace pm48::log
