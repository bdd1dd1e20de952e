// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/readings.h"

#include "record/reading_decoder.h"

namespace pm48::record {

// Decodes accepted frames into readings and passes port events on, with the unit prefixes taken
// first from two labels, then carried from frame to frame.
Readings::Readings(Program& program)
    : program_(program), shown_{program.form.Label25.visible(), program.form.Label26.visible()} {
    frames_ = program_.frameAccepted.subscribe([this](const protocol::FrameBody& body) {
        latest_ = decodeReading(body, shown_);
        shown_ = prefixesAfter(body, shown_);
        // latest() already returns this reading to an observer that asks.
        reading.notify(*latest_);
    });
    opened_ = program_.portOpened.subscribe([this](int port) { portOpened.notify(port); });
    gone_ = program_.deviceGone.subscribe([this](int port) { deviceGone.notify(port); });
}

}  // namespace pm48::record
