// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MSComm1, the window's serial control: the properties the window works
// (CommPort, Settings, RThreshold, InputMode, PortOpen, Input, Output,
// CommEvent) over a SerialBackend, with port numbers mapped to devices by a
// PortMap that the control lists afresh on request. Each property write
// gives the control's error number, 0 when it succeeded; the window's
// handlers decide which errors matter.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/line_settings.h"
#include "platform/port_map.h"
#include "platform/serial_backend.h"

namespace pm48 {

namespace comm_error {
constexpr int kNone = 0;
constexpr int kInvalidPropertyValue = 380;
constexpr int kPermissionDenied = 70;  // the user may not open the device
constexpr int kInvalidPortNumber = 8002;
constexpr int kPortAlreadyOpen = 8005;  // also: held open by another program
constexpr int kPortNotOpen = 8012;
constexpr int kDeviceFailure = 8020;
}  // namespace comm_error

constexpr int kCommEventReceive = 2;

class MSComm {
public:
    // The mapping is empty until listPorts() asks the lister.
    MSComm(SerialBackend& backend, PortLister lister);
    // A mapping that never changes, in force at once.
    MSComm(SerialBackend& backend, PortMap map);
    // The backend keeps a callback into this control: it stays where it is.
    MSComm(const MSComm&) = delete;
    MSComm& operator=(const MSComm&) = delete;

    int setCommPort(int port);
    int commPort() const { return commPort_; }
    int setSettings(const std::string& text);
    const std::string& settings() const { return settingsText_; }
    void setRThreshold(int n) { rThreshold_ = n; }
    int rThreshold() const { return rThreshold_; }
    void setInputMode(int mode) { inputMode_ = mode; }
    int inputMode() const { return inputMode_; }
    int setPortOpen(bool open);
    bool portOpen() const { return open_; }
    // Every byte waiting, taken out of the control; empty when the port is closed.
    std::vector<std::uint8_t> input();
    int output(std::span<const std::uint8_t> bytes);
    int commEvent() const { return commEvent_; }

    // The device behind a port number, "" when there is none.
    std::string devicePath(int port) const { return map_.pathFor(port); }
    const PortMap& portMap() const { return map_; }
    void listPorts();

    // OnComm: raised for every notification of the open port.
    std::function<void()> onComm;
    // The open port's device went away; the control has closed the port.
    std::function<void()> onDeviceGone;

private:
    void handle(SerialEvent e);

    SerialBackend& backend_;
    PortLister lister_;
    PortMap map_;
    int commPort_ = 1;
    LineSettings settings_;
    std::string settingsText_ = "9600,N,8,1";
    int rThreshold_ = 0;
    int inputMode_ = 0;
    bool open_ = false;
    int commEvent_ = 0;
    Subscription listening_;  // last: released first, before the state it reaches
};

}  // namespace pm48
