// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mscomm.h"

namespace pm48 {

// Keeps a port number, settings and an open flag in front of a serial backend, and answers calls
// that do not fit that state with an error code. The port number becomes a device path through
// map_ only when setPortOpen runs, so the map must be filled by then. Backend events arrive in
// handle, which drops them while no port is open and otherwise calls onComm or onDeviceGone.
MSComm::MSComm(SerialBackend& backend, PortLister lister)
    : backend_(backend),
      lister_(std::move(lister)),
      listening_(backend_.listen([this](SerialEvent e) { handle(e); })) {}

// The lambda copies map before the body moves it into map_, so a later listPorts gives the same
// map again.
MSComm::MSComm(SerialBackend& backend, PortMap map) : MSComm(backend, [map] { return map; }) { map_ = std::move(map); }

void MSComm::listPorts() { map_ = lister_ ? lister_() : PortMap(); }

int MSComm::setCommPort(int port) {
    if (open_) return comm_error::kPortAlreadyOpen;
    if (port < kFirstPort || port > kLastPort) return comm_error::kInvalidPortNumber;
    commPort_ = port;
    return comm_error::kNone;
}

int MSComm::setSettings(const std::string& text) {
    auto parsed = parseLineSettings(text);
    if (!parsed) return comm_error::kInvalidPropertyValue;
    // A text the open device refuses leaves the settings it had.
    if (open_ && !backend_.configure(*parsed)) return comm_error::kInvalidPropertyValue;
    // On a closed port the settings are only kept, for the next setPortOpen to pass on.
    settings_ = *parsed;
    settingsText_ = text;
    return comm_error::kNone;
}

int MSComm::setPortOpen(bool open) {
    if (!open) {
        if (!open_) return comm_error::kNone;
        backend_.close();
        open_ = false;
        return comm_error::kNone;
    }
    if (open_) return comm_error::kPortAlreadyOpen;
    std::string path = map_.pathFor(commPort_);
    if (path.empty()) return comm_error::kInvalidPortNumber;
    switch (backend_.open(path, settings_)) {
    case OpenStatus::Opened:
        // Set only after the backend has opened, so handle drops an event raised during the open.
        open_ = true;
        // A device that refused the settings runs at others; Settings tells which.
        if (backend_.lineSettings() != settings_) {
            settings_ = backend_.lineSettings();
            settingsText_ = settings_.text();
        }
        return comm_error::kNone;
    case OpenStatus::InUse:
        return comm_error::kPortAlreadyOpen;
    case OpenStatus::Denied:
        return comm_error::kPermissionDenied;
    case OpenStatus::Missing:
        return comm_error::kInvalidPortNumber;
    case OpenStatus::Failed:
        break;
    }
    return comm_error::kDeviceFailure;
}

std::vector<std::uint8_t> MSComm::input() {
    if (!open_) return {};
    return backend_.readAll();
}

int MSComm::output(std::span<const std::uint8_t> bytes) {
    if (!open_) return comm_error::kPortNotOpen;
    return backend_.write(bytes) ? comm_error::kNone : comm_error::kDeviceFailure;
}

void MSComm::handle(SerialEvent e) {
    if (!open_) return;
    switch (e.kind) {
    case SerialEvent::Kind::DeviceGone:
        // Closed and marked so before the callback runs, which can therefore open a port again
        // without being stopped by the open_ check.
        backend_.close();
        open_ = false;
        if (onDeviceGone) onDeviceGone();
        return;
    case SerialEvent::Kind::Received:
        commEvent_ = kCommEventReceive;
        break;
    case SerialEvent::Kind::Other:
        commEvent_ = e.code;
        break;
    }
    if (onComm) onComm();
}

}  // namespace pm48
