// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timer6: shows whether frames still arrive, and once they have stopped for
// three ticks brings the readout to rest, again every second.
#include "shell/form1.h"

namespace pm48 {

void linkWatchdogTick(Form1& form);

}  // namespace pm48
