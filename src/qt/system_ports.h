// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port mapping of pm48 and pm48-log as it is at the moment of asking:
// PM48_PORTS when it is set, otherwise the machine's serial devices as the
// system lists them now. Port discovery asks at start-up and at the start of
// every pass of the port search, so an adapter plugged in later gets a number.
#include "platform/port_map.h"

namespace pm48 {

PortMap systemPortMap();

}  // namespace pm48
