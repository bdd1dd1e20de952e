// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transmit path: cmdSend's Click and SendData write the send box to the
// port, as bytes spelled in hex or as its text, and count what was written.
#include "platform/mscomm.h"
#include "shell/form1.h"

namespace pm48 {

class TransmitPath {
public:
    TransmitPath(Form1& form, MSComm& comm) : form_(form), comm_(comm) {}
    void cmdSendClick();
    void SendData();

private:
    void counted(std::size_t bytes);
    Form1& form_;
    MSComm& comm_;
};

}  // namespace pm48
