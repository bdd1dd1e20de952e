// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the serial control needs of a real or simulated serial line, by device
// path. The fake backend (tests, pm48-replay) and the QSerialPort backend
// (pm48) both implement it, held to the same answers by one table of cases
// (tests/qt/serial_backend_cases_test.cpp).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/line_settings.h"
#include "platform/subscription.h"

namespace pm48 {

enum class OpenStatus {
    Opened,
    InUse,   // another program holds the device
    Denied,  // the user may not open it (not in the dialout group)
    Missing,
    Failed,  // any other refusal
};

struct SerialEvent {
    enum class Kind { Received, DeviceGone, Other };
    Kind kind = Kind::Received;
    int code = 2;  // the notification's CommEvent number for Other
};

class SerialBackend {
public:
    virtual ~SerialBackend() = default;
    // Opens the device with these line settings. Settings the device refuses
    // do not fail the open: it runs at the line's defaults instead, and
    // lineSettings() says so.
    virtual OpenStatus open(const std::string& path, const LineSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Applies settings to the open device; false when the device refuses them,
    // and it keeps the ones it had.
    virtual bool configure(const LineSettings& settings) = 0;
    // What the open device runs at.
    virtual const LineSettings& lineSettings() const = 0;
    // Every byte received and not yet read.
    virtual std::vector<std::uint8_t> readAll() = 0;
    // Taken whole or refused.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;

    // Every notification of the open device, for as long as the subscription lives.
    [[nodiscard]] Subscription listen(std::function<void(SerialEvent)> listener) {
        return events_.subscribe(std::move(listener));
    }
    bool hasListeners() const { return !events_.empty(); }

protected:
    void raise(SerialEvent e) { events_.notify(e); }

private:
    Signal<SerialEvent> events_;
};

}  // namespace pm48
