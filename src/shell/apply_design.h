// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's controls given their design rows.
#include <span>
#include <vector>

#include "platform/scheduler.h"
#include "shell/controls.h"
#include "shell/form1_design.h"

namespace pm48 {

// Gives each control of the roster its row (and each timer the scheduler
// too) and returns them in the order of the rows, the timers last. Throws
// std::logic_error when the rows and the roster differ: a control without a
// row, a row naming no control or one of another kind, a control given twice.
std::vector<Control*> applyDesign(const ControlRoster& roster, std::span<const ControlDesign> controls,
                                  std::span<const TimerDesign> timers, Scheduler& scheduler);

}  // namespace pm48
