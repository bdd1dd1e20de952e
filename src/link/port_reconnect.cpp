#include "link/port_reconnect.h"

namespace pm48 {

// Ticks after every window timer due at the same instant.
constexpr int kReconnectOrder = 100;

PortReconnect::PortReconnect(Form1& form, MSComm& comm, Scheduler& scheduler)
    : form_(form), comm_(comm), sched_(scheduler), id_(scheduler.add(kReconnectOrder, [this] { tick(); })) {
    sched_.setInterval(id_, kReconnectInterval);
}

void PortReconnect::deviceGone() {
    if (form_.Timer22.enabled() || retrying_) return;
    retrying_ = true;
    sched_.setEnabled(id_, true);
}

void PortReconnect::tick() {
    form_.Command4.click();
    if (comm_.portOpen()) {
        retrying_ = false;
        sched_.setEnabled(id_, false);
    }
}

}  // namespace pm48
