// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake/fake_serial.h"

namespace pm48 {

// Simulates devices with at most one port open, an empty openPath_ meaning closed. Bytes put in
// leftover_ wait for the next open(), which moves them to inbox_; deliver() appends there and
// readAll() empties it. Events carry no bytes, so the receiver has to fetch them.
void FakeSerial::leaveInBuffer(const std::string& path, std::vector<std::uint8_t> bytes) {
    auto& buf = leftover_[path];
    buf.insert(buf.end(), bytes.begin(), bytes.end());
}

void FakeSerial::deliver(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (openPath_.empty() || path != openPath_) return;
    // Queued before the event is raised, so a handler that calls readAll() at once finds them.
    inbox_.insert(inbox_.end(), bytes.begin(), bytes.end());
    raise({SerialEvent::Kind::Received, 2});
}

void FakeSerial::notify(int commEvent) {
    if (openPath_.empty()) return;
    if (commEvent == 2)
        raise({SerialEvent::Kind::Received, 2});
    else
        raise({SerialEvent::Kind::Other, commEvent});
}

void FakeSerial::unplug(const std::string& path) {
    devices_.erase(path);
    leftover_.erase(path);
    if (openPath_ != path) return;
    close();
    raise({SerialEvent::Kind::DeviceGone, 0});
}

// emplace() leaves a known device as it is: plugging a Busy path does not free it.
void FakeSerial::plug(const std::string& path) { devices_.emplace(path, Device::Free); }

OpenStatus FakeSerial::open(const std::string& path, const LineSettings& settings) {
    // The old port is given up before the path is checked, so a failed open leaves nothing open.
    close();
    auto it = devices_.find(path);
    if (it == devices_.end()) return OpenStatus::Missing;
    if (it->second == Device::Busy) return OpenStatus::InUse;
    if (it->second == Device::Denied) return OpenStatus::Denied;
    openPath_ = path;
    // If configure() refuses the settings, these defaults stay and the open still succeeds.
    settings_ = LineSettings{};
    configure(settings);
    ++opens_;
    inbox_ = std::move(leftover_[path]);
    leftover_.erase(path);
    return OpenStatus::Opened;
}

void FakeSerial::close() {
    openPath_.clear();
    inbox_.clear();
}

bool FakeSerial::configure(const LineSettings& settings) {
    // No Linux serial driver runs 4 data bits.
    if (openPath_.empty() || settings.dataBits < 5) return false;
    settings_ = settings;
    return true;
}

std::vector<std::uint8_t> FakeSerial::readAll() {
    std::vector<std::uint8_t> out;
    out.swap(inbox_);
    return out;
}

bool FakeSerial::write(std::span<const std::uint8_t> bytes) {
    if (openPath_.empty() || refuseWrites_) return false;
    writes_.push_back({clock_ ? clock_() : 0, openPath_, {bytes.begin(), bytes.end()}});
    return true;
}

}  // namespace pm48
