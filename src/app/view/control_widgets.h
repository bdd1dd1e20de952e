// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One real widget per control of the window: a label, text box, combo box,
// check box, button, frame or image at its place. Each widget shows its
// control's state; what the user does to it goes to the control, as the
// window system would pass it on.
#include <QWidget>

#include "app/view/twips.h"
#include "shell/controls.h"

namespace pm48::app {

// The widget for a control (not a timer), a child of parent, showing the
// control's current state.
QWidget* createControlWidget(Control& control, QWidget* parent, const Twips& twips);

// Brings the widget up to the control's state; touches only what differs.
void applyControl(const Control& control, QWidget* widget, const Twips& twips);

}  // namespace pm48::app
