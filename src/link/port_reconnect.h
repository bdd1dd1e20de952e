// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A meter whose adapter is pulled out and plugged back is found again: once
// the port search has stopped, a port whose device went away is tried again
// every 2000 ms until it opens. While the search still runs it moves on by
// itself, so nothing is done then.
#include "platform/mscomm.h"
#include "platform/scheduler.h"
#include "shell/form1.h"

namespace pm48 {

constexpr int kReconnectInterval = 2000;

class PortReconnect {
public:
    PortReconnect(Form1& form, MSComm& comm, Scheduler& scheduler);
    PortReconnect(const PortReconnect&) = delete;
    PortReconnect& operator=(const PortReconnect&) = delete;
    void deviceGone();
    bool retrying() const { return retrying_; }

private:
    void tick();
    Form1& form_;
    MSComm& comm_;
    TimerSlot retry_;
    bool retrying_ = false;
};

}  // namespace pm48
