// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window shows a message of its own (a failed recording, the hint
// about its menu). In the meter view that is the banner beside the link
// picture: no figure, not the key and not the picture that tells whether
// data arrives is covered, only the panel's caption. In the start-up view it
// is the bottom of the window. A message there is drawn on its own opaque
// box, so it reads the same over whatever the panel shows behind it.
#include <QRect>

class QWidget;

namespace pm48::app {

class View;

// A message box of that height (at most the place's own), in view coordinates.
QRect messagePlace(const View& view, int height);
// An error shown there outranks a hint: the hint waits for a later run.
void markAsError(QWidget& message);
bool errorShown(const View& view);

}  // namespace pm48::app
