// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_reconnect.h"

namespace pm48 {

// Ticks after every window timer due at the same instant.
constexpr int kReconnectOrder = 100;

PortReconnect::PortReconnect(Form1& form, MSComm& comm, Scheduler& scheduler)
    : form_(form), comm_(comm), retry_(scheduler.add(kReconnectOrder, [this] { tick(); })) {
    retry_.setInterval(kReconnectInterval);
}

void PortReconnect::deviceGone() {
    if (form_.Timer22.enabled() || retrying_) return;
    retrying_ = true;
    retry_.setEnabled(true);
}

void PortReconnect::tick() {
    form_.Command4.click();
    if (comm_.portOpen()) {
        retrying_ = false;
        retry_.setEnabled(false);
    }
}

}  // namespace pm48
