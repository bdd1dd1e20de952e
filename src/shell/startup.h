// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's Load event, its Resize event (the fixed size) and the one-way
// switch to the meter view (cmdOpencom's Click).
#include "platform/mscomm.h"
#include "shell/form1.h"
#include "shell/port_discovery.h"

namespace pm48 {

// Runs start-up; gives what port discovery found.
DiscoveryResult startUp(Form1& form, MSComm& comm);
// The start-up view's line about ports the user may not open; none when empty.
void showPortAccess(Form1& form, const std::vector<std::string>& denied);
void fixedSize(Form1& form);
void switchToMeterView(Form1& form);

}  // namespace pm48
