// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A raw capture: every receive event of the window as lines of the replay's
// own script language, so pm48-replay runs the window on the captured
// stream exactly and pm48-sim --play sends it again with its timing:
//   # comment header: device, date, line settings
//   ports 1            the ports the window found at start-up
//   wait 2013          milliseconds since the line before
//   rx 1 FA FC 00 ...  the bytes of one receive event
//   unplug 1 / plug 1  the device went away / came back
//   dump               at the end: the window's final state
// Each line is written whole in one write, like a recording's rows. Time
// comes from the window's scheduler clock, which its timers run on.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "program/program.h"
#include "record/observed_backend.h"
#include "record/row_sink.h"

namespace pm48::record {

class RawCapture {
public:
    // Made before program.load(), started right after it, for a capture that replays exactly.
    RawCapture(Program& program, ObservedBackend& backend, RowSink& sink, std::function<std::int64_t()> wallMs);
    RawCapture(const RawCapture&) = delete;
    RawCapture& operator=(const RawCapture&) = delete;

    // The header and the ports the window found, at the scheduler's time now.
    bool start();
    // The closing wait and dump; nothing after it. Asked for while the window
    // handles a receive event, it comes right after that event's line, or
    // before it (withEventInHand false: the event is not part of the run).
    void finish(bool withEventInHand = true);

    const std::optional<std::string>& error() const { return error_; }
    bool capturing() const { return started_ && !finished_ && !error_; }
    Signal<const std::string&> failed;

private:
    void line(const std::string& text);
    void waitUntil(std::int64_t t);
    void finishNow();

    Program& program_;
    ObservedBackend& backend_;
    RowSink& sink_;
    std::function<std::int64_t()> wallMs_;
    std::int64_t lastMs_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool finishAfterEvent_ = false;
    std::set<std::string> gone_;  // devices unplugged and not yet opened again
    std::optional<std::string> error_;
    Subscription opened_, notified_;
};

}  // namespace pm48::record
