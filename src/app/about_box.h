// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu's "About PM-48": what the program is, its version, its licence
// and where the project lives, in a box that leaves the window running.
#include <QString>

class QMessageBox;
class QWidget;

namespace pm48::app {

// The box's text, rich text in the user's language.
QString aboutText();
// Opens the box over window, or brings up the one already open.
QMessageBox* showAbout(QWidget& window);

}  // namespace pm48::app
