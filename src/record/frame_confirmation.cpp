// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/frame_confirmation.h"

#include <algorithm>

namespace pm48::record {

namespace {

// After the window's own timers when due at one instant (they go up to 100).
constexpr int kQuietOrder = 1000;

}  // namespace

FrameConfirmation::FrameConfirmation(Scheduler& scheduler,
                                     std::function<void(const Reading&, std::int64_t arrivedMs)> taken)
    : scheduler_(scheduler), taken_(std::move(taken)), quiet_(scheduler.add(kQuietOrder, [this] { quietAfter(); })) {
    quiet_.setInterval(static_cast<int>(kQuietMs));
    places_.push_back(0);
}

void FrameConfirmation::streamStarted(int baud) {
    streamEnded();
    if (baud > 0) msPerByte_ = 10000.0 / baud;
    bytes_.clear();
    base_ = searchFrom_ = 0;
    takenEnd_ = -1;
    places_.assign(1, 0);
    anyEvent_ = false;
}

void FrameConfirmation::received(std::span<const std::uint8_t> bytes) {
    const std::int64_t now = scheduler_.now();
    // Quiet before these bytes: no event for a while, and these bytes take
    // less time on the line than the wait (a busy machine that read late
    // gets the bytes of the whole wait at once).
    const double gap = static_cast<double>(now - lastEventMs_);
    const bool quietBefore = anyEvent_ && gap >= static_cast<double>(kQuietMs) &&
                             static_cast<double>(bytes.size()) * msPerByte_ <= gap - static_cast<double>(kQuietMs);
    // What these bytes decide was completed in an earlier event.
    beforeWindow_ = true;
    if (quietBefore) {
        quietAfter();
        places_.push_back(end());
    }
    // Only the last frame's length of bytes can still be part of a frame to come.
    const std::int64_t keepFrom = std::max(searchFrom_, end() - protocol::kLineFrameLength);
    if (keepFrom > base_) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(keepFrom - base_));
        base_ = keepFrom;
    }
    while (!places_.empty() && places_.front() < searchFrom_) places_.pop_front();
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    lastEventMs_ = now;
    anyEvent_ = true;
    decide();
    beforeWindow_ = false;
    if (!bytes.empty()) {
        quiet_.setEnabled(true);
        quiet_.setInterval(static_cast<int>(kQuietMs));  // restarts the wait from this event
    }
}

void FrameConfirmation::accepted(const protocol::FrameBody& body, const Reading& reading) {
    // The frame's bytes in the stream, after the last frame found.
    protocol::LineFrame line = protocol::toLine(body);
    const std::int64_t from = std::max(searchFrom_, base_);
    auto found =
        std::search(bytes_.begin() + static_cast<std::ptrdiff_t>(from - base_), bytes_.end(), line.begin(), line.end());
    if (found == bytes_.end()) {
        ++refusedCount_;  // not where the stream has it (the window's header memory paired older bytes)
        return;
    }
    const std::int64_t start = base_ + (found - bytes_.begin());
    searchFrom_ = start + protocol::kLineFrameLength;
    const bool placed = start == takenEnd_ || std::find(places_.begin(), places_.end(), start) != places_.end();
    // Frames found before it are decided by now: its own bytes follow them.
    waiting_.push_back(Waiting{searchFrom_, scheduler_.now(), placed, reading});
    decide();
}

void FrameConfirmation::decide() {
    while (!waiting_.empty()) {
        const Waiting& w = waiting_.front();
        if (!w.placed) {
            if (end() - w.end < 2) return;  // the bytes after it are still to come
            if (at(w.end) != protocol::kHeader1 || at(w.end + 1) != protocol::kHeader2) {
                ++refusedCount_;
                waiting_.pop_front();
                continue;
            }
        }
        const Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        take(next);
    }
}

void FrameConfirmation::quietAfter() {
    quiet_.setEnabled(false);
    // The frame the stream ends on: the line went quiet after it.
    while (!waiting_.empty()) {
        const Waiting w = std::move(waiting_.front());
        waiting_.pop_front();
        if (w.end == end())
            take(w);
        else
            ++refusedCount_;
    }
}

void FrameConfirmation::streamEnded() { quietAfter(); }

void FrameConfirmation::take(const Waiting& w) {
    takenEnd_ = w.end;
    ++takenCount_;
    if (taken_) taken_(w.reading, w.arrivedMs);
}

}  // namespace pm48::record
