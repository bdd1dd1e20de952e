// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The selection code of each accepted frame (bytes 47 and 48) names the field
// being edited on the meter: start its blink timer, stop the others, underline
// the digit being changed and show the labels the code does not flash.
#include "shell/form1.h"

namespace pm48 {

void selectionStep(Form1& form);

}  // namespace pm48
