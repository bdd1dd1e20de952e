// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal_controls.h"

namespace pm48 {

// Ties the terminal's controls to the form's state and the transmit path; the handlers keep
// references, so form and transmit must outlive them.
void wireTerminalControls(Form1& form, TransmitPath& transmit) {
    form.chkAutoSend.onClick = [&form] {
        form.state.autoSendFlag = form.chkAutoSend.value();
        form.Timer1.setEnabled(form.chkAutoSend.value() != 0);
    };
    // A tick skips cmdSendClick, so an interval edited in txtInterval is not read here but at the
    // next cmdSend click.
    form.Timer1.onTimer = [&transmit] { transmit.SendData(); };
    form.chkHexSend.onClick = [&form] { form.state.hexSendFlag = form.chkHexSend.value(); };
    form.chkHexReceive.onClick = [] {};  // the receive echo is hex whatever the box shows
    form.cmdClearCount.onClick = [&form] { form.state.sentCount = 0; };
    form.cmdClearReceivetext.onClick = [&form] { form.txtReceive.setText(""); };
    form.cmdClearSendtext.onClick = [&form] { form.txtSend.setText(""); };
    form.cmdSend.onClick = [&transmit] { transmit.cmdSendClick(); };
}

}  // namespace pm48
