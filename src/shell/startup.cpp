// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup.h"

namespace pm48 {

// Brings the window and its controls to their first state, fills the choice boxes, and holds the
// window to the size kept in aaa and bbb. startUp stores the window's own size there before
// fixedSize can use it, and switchToMeterView puts the meter view's size in its place. What
// comCheck finds goes two ways: the names to the port box, the denied devices to showPortAccess.
DiscoveryResult startUp(Form1& form, MSComm& comm) {
    FormState& s = form.state;
    s.meterViewShown = false;
    form.Image4.show();
    form.Image3.setVisible(false);
    form.Frame5.setLeft(0);
    form.Frame5.setTop(-1080);
    form.Frame5.setVisible(false);
    s.aaa = static_cast<std::int16_t>(form.window.width());
    s.bbb = static_cast<std::int16_t>(form.window.height());
    s.keyRestTop = static_cast<std::int16_t>(form.Image2.top());
    s.keyRestLeft = static_cast<std::int16_t>(form.Image2.left());
    form.chkHexReceive.setValue(1);
    form.chkHexSend.setValue(1);
    form.Timer3.setInterval(100);
    form.Timer3.disable();
    form.Timer4.setInterval(500);
    form.Timer4.disable();
    form.Timer5.setInterval(1000);
    form.Timer5.disable();
    form.Timer6.setInterval(1000);
    form.Timer6.enable();
    s.pointGlyph = ".";
    s.frameHex.clear();
    s.ringHex.clear();

    DiscoveryResult found = comCheck(comm);
    for (const std::string& name : found.names) form.cboComPort.addItem(name);
    form.cboComPort.setText(found.names.empty() ? std::string() : found.names.front());
    showPortAccess(form, found.deniedDevices);

    // The baud rates offered, 1200 to 153600: 600 doubled i times for i = 1 to 8.
    for (int i = 1; i <= 8; ++i) form.cboBaudRate.addItem(std::to_string(600 << i));
    for (const char* bits : {"4", "5", "6", "7", "8"}) form.cboDataBits.addItem(bits);
    for (const char* stop : {"1", "1.5", "2"}) form.cboStopBits.addItem(stop);
    for (const char* parity : {"None", "Even", "Odd"}) form.cboParity.addItem(parity);
    form.cboBaudRate.setText("19200");
    form.cboDataBits.setText("8");
    form.cboStopBits.setText("1");
    form.cboParity.setText("None");
    return found;
}

void showPortAccess(Form1& form, const std::vector<std::string>& denied) {
    if (denied.empty()) return;
    // The count includes the device already named: three denied devices give the first one's name
    // and then 3.
    std::string others = denied.size() > 1 ? " 等 " + std::to_string(denied.size()) + " 个端口" : "";
    form.lblPortAccess.setCaption(denied.front() + others + "：无权限，请把用户加入 dialout 组");
    std::string english;
    for (const std::string& d : denied) english += (english.empty() ? "" : ", ") + d;
    form.lblPortAccess.setToolTip(english +
                                  ": permission denied; add your user to the dialout group "
                                  "(sudo usermod -aG dialout $USER) and log in again");
    form.lblPortAccess.show();
}

// Leaving the maximized state raises Resize again, so this can run inside itself. That ends, since
// the window's setters do nothing when the value is unchanged.
void fixedSize(Form1& form) {
    Window& w = form.window;
    if (w.state() == WindowState::Maximized) w.setState(WindowState::Normal);
    if (w.state() == WindowState::Minimized) return;
    w.setWidth(form.state.aaa);
    w.setHeight(form.state.bbb);
}

void switchToMeterView(Form1& form) {
    FormState& s = form.state;
    if (s.meterViewShown) return;
    // The new size is stored before the window changes. setWidth raises Resize at once, and a
    // handler that calls fixedSize would otherwise put the old size back.
    s.aaa = kMeterViewWidth;
    s.bbb = kMeterViewHeight;
    form.Frame5.show();
    form.window.setWidth(s.aaa);
    form.window.setHeight(s.bbb);
    s.meterViewShown = true;
}

}  // namespace pm48
