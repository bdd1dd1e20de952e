// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meter's figures for Prometheus, in base units by its naming rules
// (volts, amperes, watts, celsius; the ampere-hour and watt-hour counts as
// coulombs and joules), each series labelled with the meter: the readings
// and the output as gauges (an unknown figure is NaN), the link, the frames
// accepted and those that failed the check as counters, and the time of the
// last frame. Updated from the caller's thread; read by the server's.
#include <cstdint>
#include <memory>
#include <string>

#include "record/reading.h"

namespace prometheus {
class Registry;
class Gauge;
class Counter;
template <typename T>
class Family;
}  // namespace prometheus

namespace pm48::publish {

class MeterMetrics {
public:
    MeterMetrics();
    ~MeterMetrics();
    MeterMetrics(const MeterMetrics&) = delete;
    MeterMetrics& operator=(const MeterMetrics&) = delete;

    std::shared_ptr<prometheus::Registry> registry() const { return registry_; }

    // The series appear once the meter has its name; those of the broker's
    // queue only when the readings go to one.
    void setMeter(const std::string& meter, bool withBroker);
    // A frame the window accepted, and what it read.
    void frameAccepted(const record::Reading& reading, std::int64_t wallMs);
    void setLink(bool up);
    // Frames that failed the check so far, in all.
    void setFramesFailed(std::uint64_t total);
    // The readings waiting for the broker, and those dropped for room so far.
    void setBrokerQueue(std::size_t queued, std::uint64_t dropped);

    // The exposition text, as /metrics serves it.
    std::string text() const;

private:
    struct Series;
    std::shared_ptr<prometheus::Registry> registry_;
    struct Families;
    std::unique_ptr<Families> families_;
    std::unique_ptr<Series> series_;
    std::uint64_t failedTold_ = 0;
    std::uint64_t droppedTold_ = 0;
    std::uint64_t failedTotal_ = 0;
    std::uint64_t droppedTotal_ = 0;
};

}  // namespace pm48::publish
