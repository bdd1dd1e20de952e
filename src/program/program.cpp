// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/program.h"

#include "indication/selection_step.h"
#include "link/link_watchdog.h"
#include "link/port_search.h"
#include "shell/startup.h"
#include "terminal/terminal_controls.h"

namespace pm48 {

// The lambda holds its own copy of the map and returns it on every request, so listing again gives
// the same numbers.
Program::Program(Scheduler& sched, SerialBackend& backend, PortMap ports)
    : Program(sched, backend, PortLister([ports] { return ports; })) {
    // A control built with a lister starts with an empty mapping; this call puts the fixed one in
    // force before the constructor returns.
    MSComm1.listPorts();
}

// The callbacks given to receivePath reach rendering and the signals, which are constructed after
// it, so they may run only once construction is complete.
Program::Program(Scheduler& sched, SerialBackend& backend, PortLister ports)
    : scheduler(sched),
      form(sched),
      MSComm1(backend, std::move(ports)),
      portControl(form, MSComm1, [this] { portOpenRan(); }),
      reconnect(form, MSComm1, sched),
      receivePath(
          form, MSComm1, [this] { frameWasAccepted(); },
          [this](const protocol::FrameBody& body) { frameAccepted.notify(body); },
          [this](std::span<const std::uint8_t> bytes) { bytesReceived.notify(bytes); }),
      rendering(form),
      blink(form),
      remoteKey(form),
      transmit(form, MSComm1) {
    // The handlers capture the member form through this reference, not the local name, so they
    // stay valid after the constructor returns.
    Form1& f = form;
    f.window.onResize = [&f] { fixedSize(f); };
    f.cmdOpencom.onClick = [&f] { switchToMeterView(f); };
    f.Command4.onClick = [this] { portControl.open(); };
    f.Command5.onClick = [this] { portControl.close(); };
    f.Command6.onClick = [this] { portControl.nextPort(); };
    f.Command2.onClick = [this] { rendering.fourthFigure(); };
    f.Command3.onClick = [this] { blink.restore(); };
    f.Timer22.onTimer = [this] {
        portSearchTick(form);
        // Set after the tick, so the tooltip names the device of the port number the tick left
        // behind.
        form.Label37.setToolTip(MSComm1.devicePath(form.state.portNumber));
    };
    f.Timer6.onTimer = [&f] { linkWatchdogTick(f); };
    for (int t : {3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 23}) f.timer(t)->onTimer = [this, t] { blink.tick(t); };
    MSComm1.onComm = [this] { receivePath.onComm(); };
    MSComm1.onDeviceGone = [this] {
        // Read before reconnect reacts, so observers get the number of the lost port even if that
        // reaction changes CommPort.
        int port = MSComm1.commPort();
        reconnect.deviceGone();
        deviceGone.notify(port);
    };
    remoteKey.wire();
    wireTerminalControls(f, transmit);
}

void Program::portOpenRan() {
    receivePath.dropPartialFrame();
    // Command4 runs its steps even when the open fails: only a port that
    // did open is news to the observers.
    if (MSComm1.portOpen()) portOpened.notify(MSComm1.commPort());
}

void Program::frameWasAccepted() {
    rendering.render();
    selectionStep(form);
}

void Program::load() { deniedDevices = startUp(form, MSComm1).deniedDevices; }

}  // namespace pm48
