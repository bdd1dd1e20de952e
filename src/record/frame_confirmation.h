// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the frames the window accepted stand where the stream confirms
// them. The window takes a collection from any FA FC whose check byte
// passes, and shows it, as a receive path must; a collection that began at a
// false header (inside junk on the line, or inside a frame) passes the
// one-byte check about once in 256 and is nonsense. A meter's frame has its
// place: it begins where the frame before it ended, or after the line was
// quiet, or it ends where the next header begins, or the line goes quiet
// after it. A frame is taken when one of those holds and refused when none
// can any more; a false collection ends inside the frame it ran into, and
// began inside junk, so it is refused. The window never learns of this: the
// readings of the recorder, the chart and every other consumer go through it.
//
// The bytes come from Program::bytesReceived at the start of each receive
// event, the frames from frameAccepted at its end, each found again in the
// bytes; a frame the bytes after it must confirm waits for them (the next
// event) or for the quiet (a timer on the window's scheduler, after every
// tick of the window's own timers).
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "platform/scheduler.h"
#include "protocol/frame.h"
#include "record/reading.h"

namespace pm48::record {

class FrameConfirmation {
public:
    // Quiet for this long, longer than a USB adapter holds bytes back (16 ms)
    // and shorter than a meter's pause between frames at up to 10 a second.
    static constexpr std::int64_t kQuietMs = 50;

    // taken: a confirmed frame's reading, and when its frame arrived (the
    // scheduler's time of the receive event that completed it).
    FrameConfirmation(Scheduler& scheduler, std::function<void(const Reading&, std::int64_t arrivedMs)> taken);
    FrameConfirmation(const FrameConfirmation&) = delete;
    FrameConfirmation& operator=(const FrameConfirmation&) = delete;

    // A port was opened: a new stream, its first byte a frame's place. The
    // line's speed tells a pause from bytes held back by a busy machine.
    void streamStarted(int baud);
    // A receive event's bytes, before the window looks at them.
    void received(std::span<const std::uint8_t> bytes);
    // A frame the window accepted, in order, at the end of the event that
    // completed it, with its reading as the window shows it.
    void accepted(const protocol::FrameBody& body, const Reading& reading);
    // The line ended (the device went, the run ends): a frame it ended on is
    // taken, as after a pause; a frame that still waits is refused.
    void streamEnded();

    // While a frame is taken for the bytes of a receive event that the
    // window has not looked at yet: it arrived in an earlier event.
    bool beforeWindow() const { return beforeWindow_; }
    std::int64_t takenCount() const { return takenCount_; }
    std::int64_t refusedCount() const { return refusedCount_; }

private:
    struct Waiting {
        std::int64_t end;  // in the stream, after its last byte
        std::int64_t arrivedMs;
        bool placed;  // its start is a frame's place: taken whatever follows
        Reading reading;
    };
    void take(const Waiting& w);
    // Takes or refuses, in order, the frames that the bytes after them now decide.
    void decide();
    // The line has been quiet since the last byte: a frame it ended on is taken.
    void quietAfter();
    std::uint8_t at(std::int64_t offset) const { return bytes_[static_cast<std::size_t>(offset - base_)]; }
    std::int64_t end() const { return base_ + static_cast<std::int64_t>(bytes_.size()); }

    Scheduler& scheduler_;
    std::function<void(const Reading&, std::int64_t)> taken_;
    TimerSlot quiet_;
    double msPerByte_ = 10000.0 / 19200;  // 10 bits a byte, 8N1
    // The stream since the port opened, from base_ on: the bytes a frame
    // still to be accepted can lie in.
    std::vector<std::uint8_t> bytes_;
    std::int64_t base_ = 0;
    std::int64_t searchFrom_ = 0;      // the next accepted frame begins here or later
    std::int64_t takenEnd_ = -1;       // the last frame taken ends here
    std::deque<std::int64_t> places_;  // where the stream began, or the line went on after a pause
    std::int64_t lastEventMs_ = 0;
    bool anyEvent_ = false;
    bool beforeWindow_ = false;
    std::deque<Waiting> waiting_;
    std::int64_t takenCount_ = 0;
    std::int64_t refusedCount_ = 0;
};

}  // namespace pm48::record
