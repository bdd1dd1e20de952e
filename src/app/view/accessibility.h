// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What assistive tools are told about the window. The window lists only what
// can be seen in it: the start-up view's prompts, or the meter panel once it
// covers them. The panel is one element a reading, in the reading's words
// ("Voltage, 11.99 V"; face_readings.h), and a change of those words is told
// at most once a second a reading. The key is a button named "Meter key"
// whose press action works it as a click does; the prompts go by their
// captions.
#include <QString>

class QWidget;

namespace pm48::app {

class PanelWidget;

// The accessible name of a control of the window, empty when it has none of
// its own (a label then goes by its caption).
QString accessibleNameOf(const char* control);

// Tells assistive tools that a label's caption changed.
void announceCaption(QWidget* label);

// Tells assistive tools when a reading of the panel changes its words.
void announceReadings(PanelWidget* panel);

// Makes the window, its labels, the panel and the key known to QAccessible;
// safe to call again.
void installAccessibility();

}  // namespace pm48::app
