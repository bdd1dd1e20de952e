// SPDX-License-Identifier: GPL-3.0-or-later
#include "service_notify.h"

#include <systemd/sd-daemon.h>

#include <cstdlib>

namespace pm48::log {

// Reports to systemd through sd_notify, or stays silent when NOTIFY_SOCKET is unset at
// construction. tick() keeps separate timers for the ping and the status, both on the caller's
// clock.
ServiceNotify::ServiceNotify() {
    active_ = std::getenv("NOTIFY_SOCKET") != nullptr;
    // systemd gives microseconds: a 30 s period is 30000000, which makes a ping every 15000 ms.
    std::uint64_t usec = 0;
    // Twice in each watchdog period, as systemd asks.
    if (active_ && sd_watchdog_enabled(0, &usec) > 0) watchdogEveryMs_ = static_cast<std::int64_t>(usec / 2000);
}

void ServiceNotify::ready(const std::string& status) {
    if (active_) sd_notify(0, ("READY=1\nSTATUS=" + status).c_str());
}

void ServiceNotify::tick(std::int64_t now, const std::string& status) {
    if (!active_) return;
    // A negative time means no ping yet, so the first tick sends one.
    if (watchdogEveryMs_ > 0 && (lastPingMs_ < 0 || now - lastPingMs_ >= watchdogEveryMs_)) {
        lastPingMs_ = now;
        sd_notify(0, "WATCHDOG=1");
    }
    if (lastStatusMs_ < 0 || now - lastStatusMs_ >= 5000) {
        lastStatusMs_ = now;
        sd_notify(0, ("STATUS=" + status).c_str());
    }
}

void ServiceNotify::stopping() {
    if (active_) sd_notify(0, "STOPPING=1");
}

}  // namespace pm48::log
