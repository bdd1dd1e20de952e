// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal's switches and buttons: hex or text transmit, periodic transmit
// (Timer1) and the three clearing buttons.
#include "shell/form1.h"
#include "terminal/transmit_path.h"

namespace pm48 {

void wireTerminalControls(Form1& form, TransmitPath& transmit);

}  // namespace pm48
