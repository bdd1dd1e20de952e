// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readings of a running window: one Reading for each new frame the
// window accepts (a prefix that a frame leaves alone is the one the window
// showed before it), and the port events a recording needs to know where its
// gaps are. Observes Program; changes nothing.
#include <optional>

#include "platform/subscription.h"
#include "program/program.h"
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

    // The latest reading, if a frame has been accepted yet.
    const std::optional<Reading>& latest() const { return latest_; }

private:
    Program& program_;
    // The prefixes as the window shows them after the frames told so far:
    // several frames can complete in one receive event, and the window draws
    // only the last, so each frame's own prefixes are followed here.
    record::ShownPrefixes shown_;
    std::optional<Reading> latest_;
    Subscription frames_, opened_, gone_;
};

}  // namespace pm48::record
