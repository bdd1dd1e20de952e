// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What pm48 does for tests and demonstrations when the environment asks:
//   PM48_STATE_FILE     after every accepted frame, the window's state as one
//                       JSON object, written whole (a new file renamed over
//                       the old, so a reader never sees half of it);
//   PM48_CLICK_AT_MS    the key is clicked with the mouse this many
//                       milliseconds after the meter view first shows;
//   PM48_QUIT_AFTER_MS  the program ends this many milliseconds after its
//                       window is first on the screen.
// A state file that cannot be written is said on standard error; pm48 refuses
// to start on a millisecond value that is no number (environment_values.h).
#include <QObject>
#include <QString>

#include "app/view/view.h"
#include "program/program.h"

namespace pm48::app {

class Automation : public QObject {
    Q_OBJECT
public:
    // Reads the environment; does nothing when none of it is set.
    Automation(Program& program, View& view, QObject* parent = nullptr);

private:
    void accepted();
    void writeState();
    void clickKey();

    Program& program_;
    View& view_;
    QString stateFile_;
    int clickAtMs_ = -1;
    bool meterViewSeen_ = false;
    bool stateFileFailing_ = false;
    Subscription accepted_;
};

}  // namespace pm48::app
