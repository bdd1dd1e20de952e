// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote_key/remote_key.h"

#include <limits>

namespace pm48 {

// Turns mouse events and timer ticks on Image2 into one of three commands. A press starts Timer5
// and Timer20; if the key is still held at the second Timer5 tick, the long-press command goes
// out. A click only arms Timer19, so that a double click or a new press can cancel the
// single-click command before its tick sends it.
constexpr int kPressOffset = 20;  // twips down and to the right while held

void RemoteKey::wire() {
    form_.Image2.onMouseDown = [this] { mouseDown(); };
    form_.Image2.onMouseUp = [this] { mouseUp(); };
    form_.Image2.onClick = [this] { click(); };
    form_.Image2.onDblClick = [this] { dblClick(); };
    form_.Timer5.onTimer = [this] { timer5(); };
    form_.Timer19.onTimer = [this] { timer19(); };
    form_.Timer20.onTimer = [this] { timer20(); };
}

void RemoteKey::send(const char* command) {
    form_.txtSend.setText(command);
    // The click handler takes no argument, so the command must be in txtSend before this call.
    form_.cmdSend.click();
    form_.txtSend.setText("");
}

void RemoteKey::mouseDown() {
    form_.state.pressTicks = 0;
    form_.Timer19.disable();  // a new press drops a click command not yet sent
    form_.Image2.setTop(form_.state.keyRestTop + kPressOffset);
    form_.Image2.setLeft(form_.state.keyRestLeft + kPressOffset);
    form_.Timer5.enable();
    form_.Timer20.enable();
}

void RemoteKey::mouseUp() {
    form_.Image2.setTop(form_.state.keyRestTop);
    form_.Image2.setLeft(form_.state.keyRestLeft);
    form_.Timer5.disable();
    form_.state.ccc = 0;
}

void RemoteKey::click() {
    // Two or more Timer20 ticks since the press make it a hold, which sends no click command.
    if (form_.state.pressTicks <= 1) form_.Timer19.enable();
}

void RemoteKey::dblClick() {
    form_.Timer19.disable();
    send("7E 5F 03");
}

void RemoteKey::timer5() {
    if (form_.state.ccc < std::numeric_limits<std::int16_t>::max()) ++form_.state.ccc;
    if (form_.state.ccc >= 2) {
        send("7E 5F 04");
        // Resetting and stopping here limits one hold to one command.
        form_.state.ccc = 0;
        form_.Timer5.disable();
    }
}

void RemoteKey::timer19() {
    send("7E 5F 02");
    form_.Timer19.disable();
}

void RemoteKey::timer20() {
    // Stops at 32767, as no method here turns Timer20 off.
    if (form_.state.pressTicks < std::numeric_limits<std::int16_t>::max()) ++form_.state.pressTicks;
}

}  // namespace pm48
