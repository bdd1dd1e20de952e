// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/port_search.h"

namespace pm48 {

// Closing comes first because MSComm refuses a new port number while one is open.
void portSearchTick(Form1& form) {
    form.Command5.click();
    form.Command6.click();
    form.Command4.click();
    form.Label37.setCaption("正在检测端口：" + form.cboComPort.text());
}

}  // namespace pm48
