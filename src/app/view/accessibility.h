// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What assistive tools are told about the window: each readout label says
// what it shows (its name) and carries its caption as its value; the key is a
// button named "Meter key" whose press action works it as a click does.
#include <QString>

class QWidget;

namespace pm48::app {

// The accessible name of a control of the window, empty when it has none of
// its own (a label then goes by its caption).
QString accessibleNameOf(const char* control);

// Tells assistive tools that a label's caption changed.
void announceCaption(QWidget* label);

// Makes the window's labels and key known to QAccessible; safe to call again.
void installAccessibility();

}  // namespace pm48::app
