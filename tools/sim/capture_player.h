// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --play: a raw capture sent again with its timing. Each `rx` line's bytes go
// out as one write at the time the capture's `wait` lines add up to, counted
// from the start of play and divided by the speed. Everything else a
// capture holds (comments, ports, start, plug, unplug, comm, dump) is the
// window's side and is skipped.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace pm48::sim {

struct CapturedEvent {
    std::int64_t atMs;  // since the capture's start
    std::vector<std::uint8_t> bytes;
};

struct LoadedCapture {
    std::vector<CapturedEvent> events;
    std::string error;  // not empty: the line that is not a capture's, and why
};

LoadedCapture loadCapture(std::istream& in);

class CapturePlayer {
public:
    CapturePlayer(std::vector<CapturedEvent> events, double speed, std::int64_t startUs);
    // Every write due by nowUs, in order.
    std::vector<std::vector<std::uint8_t>> writesDue(std::int64_t nowUs);
    // When the next write is due; an idle second ahead once all are sent.
    std::int64_t nextWakeUs(std::int64_t nowUs) const;
    bool done() const { return next_ >= events_.size(); }

private:
    std::int64_t dueUs(const CapturedEvent& e) const;
    std::vector<CapturedEvent> events_;
    double speed_;
    std::int64_t startUs_;
    std::size_t next_ = 0;
};

}  // namespace pm48::sim
