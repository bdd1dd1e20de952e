// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_control.h"

#include "shell/port_discovery.h"

namespace pm48 {

std::string trimBlanks(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::int16_t PortControl::trailingNumber(const std::string& text) {
    std::string t = trimBlanks(text);
    std::size_t start = t.size();
    while (start > 0 && t[start - 1] >= '0' && t[start - 1] <= '9') --start;
    // Port numbers beyond 16 bits mean no port at all.
    std::int32_t n = 0;
    for (std::size_t i = start; i < t.size(); ++i) {
        n = n * 10 + (t[i] - '0');
        if (n > 32767) return 0;
    }
    return static_cast<std::int16_t>(n);
}

std::string PortControl::settingsText(const Form1& form) {
    std::string parity = trimBlanks(form.cboParity.text());
    return trimBlanks(form.cboBaudRate.text()) + "," + parity.substr(0, parity.empty() ? 0 : 1) + "," +
           trimBlanks(form.cboDataBits.text()) + "," + trimBlanks(form.cboStopBits.text());
}

void PortControl::open() {
    form_.state.portNumber = trailingNumber(form_.cboComPort.text());
    // Every step runs; a step that fails is skipped and its error ignored.
    // A number the control refuses (0 when no port was found) must not open the
    // port it had selected before.
    bool selected = comm_.setCommPort(form_.state.portNumber) == comm_error::kNone;
    comm_.setSettings(settingsText(form_));
    comm_.setRThreshold(1);
    comm_.setInputMode(1);
    if (selected) comm_.setPortOpen(true);
    comm_.input();  // bytes from before the open never reach the receive path
    if (opened_) opened_();
}

void PortControl::close() {
    comm_.setPortOpen(false);
    form_.Timer1.disable();
}

void PortControl::nextPort() {
    // Each pass through the list starts from the ports as they are now: an
    // adapter plugged in after start-up, the usual way to attach the meter,
    // is tried within one pass.
    if (nextPortIndex_ == 0) form_.cboComPort.setList(comCheck(comm_).names);
    int count = form_.cboComPort.listCount();
    if (nextPortIndex_ >= 0 && nextPortIndex_ < count)
        form_.cboComPort.setText(form_.cboComPort.list()[static_cast<std::size_t>(nextPortIndex_)]);
    ++nextPortIndex_;
    if (nextPortIndex_ >= count) nextPortIndex_ = 0;
}

}  // namespace pm48
