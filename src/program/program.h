// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole window's behaviour in one object: Form1 with its controls, the
// serial control, and every subsystem wired to the controls' events. pm48,
// pm48-replay and the tests each build one on their own scheduler and
// serial backend.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "indication/blink_timers.h"
#include "link/port_control.h"
#include "link/port_reconnect.h"
#include "platform/mscomm.h"
#include "platform/scheduler.h"
#include "platform/subscription.h"
#include "protocol/frame.h"
#include "reception/readout_rendering.h"
#include "reception/receive_path.h"
#include "remote_key/remote_key.h"
#include "shell/form1.h"
#include "terminal/transmit_path.h"

namespace pm48 {

class Program {
public:
    // Port discovery asks the lister for the mapping at start-up and at the
    // start of every pass of the port search.
    Program(Scheduler& scheduler, SerialBackend& backend, PortLister ports);
    // A mapping that never changes (the replay, the tests).
    Program(Scheduler& scheduler, SerialBackend& backend, PortMap ports);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The window's Load event.
    void load();

    Scheduler& scheduler;
    Form1 form;
    MSComm MSComm1;
    PortControl portControl;
    PortReconnect reconnect;
    ReceivePath receivePath;
    ReadoutRendering rendering;
    BlinkTimers blink;
    RemoteKey remoteKey;
    TransmitPath transmit;
    // Observers of the window (the recorder, the chart, pm48's test hooks):
    // told after the window has handled the event, and never able to change
    // what it does.
    // A new frame that passed the check: once for each frame completed, in
    // arrival order, at the end of the receive event that completed it,
    // after the readout and the selection step. The window renders at every
    // event whose check passes; a check that passes again on a frame already
    // told (part of the next frame, a reconnect) tells nobody.
    Signal<const protocol::FrameBody&> frameAccepted;
    // The bytes of a receive event, as the window reads them, before it
    // looks at any: with frameAccepted, where each frame lay in the stream.
    Signal<std::span<const std::uint8_t>> bytesReceived;
    // A port was opened (its number), before its first receive event.
    Signal<int> portOpened;
    // The open port's device went away (its number); the port is closed.
    Signal<int> deviceGone;

    // Devices that port discovery found but the user may not open.
    std::vector<std::string> deniedDevices;

private:
    void portOpenRan();
    void frameWasAccepted();
};

}  // namespace pm48
