// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readings of a running window: one Reading for each new frame the
// window accepts and the stream confirms (frame_confirmation.h: a collection
// begun at a false header that passed the check by chance is no reading),
// each decoded as the window shows it (a prefix that a frame leaves alone is
// the one the window showed before it); and the port events a recording
// needs to know where its gaps are. Observes Program; changes nothing.
#include <cstdint>
#include <optional>

#include "platform/subscription.h"
#include "program/program.h"
#include "record/frame_confirmation.h"
#include "record/reading.h"
#include "record/reading_decoder.h"

namespace pm48::record {

class Readings {
public:
    explicit Readings(Program& program);
    Readings(const Readings&) = delete;
    Readings& operator=(const Readings&) = delete;

    Signal<const Reading&> reading;
    // A port was opened (its number): frames may follow.
    Signal<int> portOpened;
    // The meter's device went away (the port's number): no frames until a
    // port is opened again.
    Signal<int> deviceGone;

    // The latest reading, if a frame has been taken yet.
    const std::optional<Reading>& latest() const { return latest_; }
    // While a reading is told: how long ago its frame arrived (a frame the
    // bytes after it confirm waits for them, or for the line to go quiet).
    std::int64_t lateByMs() const { return lateByMs_; }
    // While a reading is told: its frame arrived in an earlier receive event
    // than the one now being handled, which the window has not looked at yet.
    bool fromEarlierEvent() const { return confirmation_.beforeWindow(); }
    // The run ends here: a frame the line ended on is told now.
    void takeWaiting() { confirmation_.streamEnded(); }
    const FrameConfirmation& confirmation() const { return confirmation_; }

private:
    Program& program_;
    // The prefixes as the window shows them after the frames accepted so far:
    // several frames can complete in one receive event, and the window draws
    // only the last, so each frame's own prefixes are followed here.
    record::ShownPrefixes shown_;
    std::optional<Reading> latest_;
    std::int64_t lateByMs_ = 0;
    FrameConfirmation confirmation_;
    Subscription bytes_, frames_, opened_, gone_;
};

}  // namespace pm48::record
