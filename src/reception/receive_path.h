// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MSComm1's OnComm event: echo the received bytes in hex, find the header
// FA FC, collect the 50 frame bytes behind it and test the check byte. A frame
// moves into frameHex only once all 50 of its bytes are in, so the check and
// the readout never see a mixture of two frames or of two ports. A collection
// that fails the check is hunted over again, so a false header inside the
// frames costs one frame, not all of them.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/mscomm.h"
#include "protocol/frame.h"
#include "shell/form1.h"

namespace pm48 {

// The header ring holds the last 89 bytes seen while hunting. Only the place
// before the newest byte is ever tested, yet the size shows: collecting moves
// the position on without writing, so the first byte after a frame meets what
// the ring held at least 89 bytes earlier, not the frame's last byte, and a
// frame ending in FA followed by FC starts nothing. Dumps show every place.
constexpr int kRingSize = 89;

class ReceivePath {
public:
    // accepted runs after the check has passed (the readout rendering, then
    // the selection step). newFrame then runs once for each frame that this
    // receive event completed and that passed the check, in arrival order:
    // the check also passes on a frame already seen (an event bringing only
    // part of the next one, the first event after a reconnect), and
    // observers want each frame once.
    // received runs first, with the event's bytes, before any is looked at.
    ReceivePath(Form1& form, MSComm& comm, std::function<void()> accepted,
                std::function<void(const protocol::FrameBody&)> newFrame,
                std::function<void(std::span<const std::uint8_t>)> received = nullptr)
        : form_(form),
          comm_(comm),
          accepted_(std::move(accepted)),
          newFrame_(std::move(newFrame)),
          received_(std::move(received)) {}

    void onComm();
    // Opening a port: drop a half collected frame and forget the header ring,
    // so the new port's bytes can neither finish a frame begun on the old one
    // nor pair with an FA the old one left in the ring.
    void dropPartialFrame();
    // The check of the frame buffer: sets Text2 and Text3, true when they match.
    bool check();

    std::int16_t ringPos() const { return ringPos_; }
    std::int16_t frameFill() const { return frameFill_; }
    bool inFrame() const { return inFrame_; }

private:
    // One byte from the line, with the re-feed of a failed collection.
    void synchronise(std::uint8_t b);
    // The synchroniser's step for one byte; true when it completed a
    // collection, which is then in frameHex.
    bool byteStep(std::uint8_t b);

    Form1& form_;
    MSComm& comm_;
    std::function<void()> accepted_;
    std::function<void(const protocol::FrameBody&)> newFrame_;
    std::function<void(std::span<const std::uint8_t>)> received_;
    std::vector<protocol::FrameBody> newFrames_;  // of the event being handled
    std::int16_t ringPos_ = 0;
    std::int16_t frameFill_ = 0;
    bool inFrame_ = false;
    protocol::FrameBody collecting_{};
    std::string echo_;
};

}  // namespace pm48
