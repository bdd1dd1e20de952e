// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three port buttons: Command4 opens the port named in cboComPort with the
// line settings of the settings boxes, Command5 closes it, Command6 puts the
// next listed port into cboComPort, listing the ports again at the start of
// each pass.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/mscomm.h"
#include "shell/form1.h"

namespace pm48 {

class PortControl {
public:
    // opened runs after every open, before its first receive event (the
    // synchroniser drops what it had half collected from the previous port).
    PortControl(Form1& form, MSComm& comm, std::function<void()> opened)
        : form_(form), comm_(comm), opened_(std::move(opened)) {}

    void open();      // Command4's Click
    void close();     // Command5's Click
    void nextPort();  // Command6's Click

    std::int16_t nextPortIndex() const { return nextPortIndex_; }

    // The settings text built from the settings boxes ("19200,N,8,1").
    static std::string settingsText(const Form1& form);
    // The number formed by the digits at the end of the trimmed text, 0 if none.
    static std::int16_t trailingNumber(const std::string& text);

private:
    Form1& form_;
    MSComm& comm_;
    std::function<void()> opened_;
    std::int16_t nextPortIndex_ = 0;
};

std::string trimBlanks(const std::string& s);

}  // namespace pm48
