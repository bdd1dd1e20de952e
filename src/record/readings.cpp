// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/readings.h"

#include <cstdlib>

#include "record/reading_decoder.h"

namespace pm48::record {

namespace {

// "19200,n,8,1": the line's speed.
int baudOf(const std::string& settings) { return std::atoi(settings.c_str()); }

}  // namespace

// Turns accepted frames into readings and tells listeners once confirmation_ releases them.
// Received bytes, decoded frames and port changes all feed that object, and its callback stores
// the reading and its delay before notifying.
Readings::Readings(Program& program)
    : program_(program),
      shown_{program.form.Label25.visible(), program.form.Label26.visible()},
      confirmation_(program.scheduler, [this](const Reading& r, std::int64_t arrivedMs) {
          latest_ = r;
          lateByMs_ = program_.scheduler.now() - arrivedMs;
          reading.notify(*latest_);
          lateByMs_ = 0;
      }) {
    bytes_ = program_.bytesReceived.subscribe([this](std::span<const std::uint8_t> b) { confirmation_.received(b); });
    frames_ = program_.frameAccepted.subscribe([this](const protocol::FrameBody& body) {
        const Reading r = decodeReading(body, shown_);
        // Moves on before confirmation, so even a frame that is never confirmed affects the
        // prefixes used for the next one.
        shown_ = prefixesAfter(body, shown_);
        confirmation_.accepted(body, r);
    });
    opened_ = program_.portOpened.subscribe([this](int port) {
        confirmation_.streamStarted(baudOf(program_.MSComm1.settings()));
        portOpened.notify(port);
    });
    gone_ = program_.deviceGone.subscribe([this](int port) {
        // Ended first, so a frame still waiting can be told before listeners hear that the device
        // went away.
        confirmation_.streamEnded();
        deviceGone.notify(port);
    });
}

}  // namespace pm48::record
