// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timer22: until the meter's first frame is accepted, try the next listed port
// every 2000 ms and name it in the start-up view.
#include "shell/form1.h"

namespace pm48 {

void portSearchTick(Form1& form);

}  // namespace pm48
