// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widgets of the start-up view's labels: each shows its control's
// caption, colour, visibility and tooltip.
#include "app/view/label_widget.h"
#include "app/view/twips.h"
#include "shell/controls.h"

namespace pm48::app {

// The widget for a label, a child of parent, showing the label's current state.
LabelWidget* createLabelWidget(const Label& label, QWidget* parent, const Twips& twips);

// Brings the widget up to the label's state; touches only what differs.
void applyLabel(const Label& label, LabelWidget* widget);

}  // namespace pm48::app
