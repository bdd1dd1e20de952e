// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial backend in front of another that passes everything through and
// tells observers what went by: every open with its outcome, and every
// notification with the bytes the window read while handling it. A raw
// capture and pm48-log's account of the ports it tried are built on it; the
// window cannot tell it is there.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial_backend.h"

namespace pm48::record {

class ObservedBackend : public SerialBackend {
public:
    explicit ObservedBackend(SerialBackend& inner);

    OpenStatus open(const std::string& path, const LineSettings& settings) override;
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    bool configure(const LineSettings& settings) override { return inner_.configure(settings); }
    const LineSettings& lineSettings() const override { return inner_.lineSettings(); }
    std::vector<std::uint8_t> readAll() override;
    bool write(std::span<const std::uint8_t> bytes) override { return inner_.write(bytes); }

    // Inside a notification of the open device, while the window handles it.
    bool inEvent() const { return inEvent_; }

    // An open was tried: the device and what came of it.
    Signal<const std::string&, OpenStatus> opened;
    // A notification of the open device, after the window handled it; for a
    // receive event, the bytes it read then (none is an event too).
    Signal<const SerialEvent&, const std::vector<std::uint8_t>&> notified;

private:
    SerialBackend& inner_;
    Subscription listening_;
    bool inEvent_ = false;
    std::vector<std::uint8_t> eventBytes_;
};

// "in use", "permission denied", "no such device" or "refused".
const char* openStatusText(OpenStatus status);

}  // namespace pm48::record
