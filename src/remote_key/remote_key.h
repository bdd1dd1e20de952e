// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen key Image2: a click, a double click and a long press send the
// meter 7E 5F 02, 03 and 04 through the transmit path; the key looks pressed
// while it is held.
#include "shell/form1.h"

namespace pm48 {

class RemoteKey {
public:
    explicit RemoteKey(Form1& form) : form_(form) {}
    void wire();

    void mouseDown();
    void mouseUp();
    void click();
    void dblClick();
    void timer5();
    void timer19();
    void timer20();

private:
    void send(const char* command);
    Form1& form_;
};

}  // namespace pm48
