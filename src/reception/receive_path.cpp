// SPDX-License-Identifier: GPL-3.0-or-later
#include "reception/receive_path.h"

#include <utility>

#include "protocol/frame.h"

namespace pm48 {

void ReceivePath::onComm() {
    // frameFill starts at 0, which is no slot. The first notification of any
    // kind makes it 1, so this runs before the kind is looked at: the window
    // shows frameFill 1 after a lone notification of another kind too.
    if (frameFill_ == 0) frameFill_ = 1;
    if (comm_.commEvent() != kCommEventReceive) return;
    form_.state.idleTicks = 0;
    std::vector<std::uint8_t> bytes = comm_.input();
    if (received_) received_(bytes);
    echo_.clear();
    echo_.reserve(bytes.size() * 2);
    newFrames_.clear();
    for (std::uint8_t b : bytes) {
        protocol::appendHex(echo_, b);
        synchronise(b);
    }
    form_.txtReceive.setText(echo_);
    if (check()) {
        form_.Timer22.disable();
        form_.cmdOpencom.click();
        if (accepted_) accepted_();
    }
    if (!newFrame_) return;
    // Taken out first: an observer that makes the fake line deliver again
    // starts a new event, which must not clear the list being walked.
    std::vector<protocol::FrameBody> told = std::exchange(newFrames_, {});
    for (const protocol::FrameBody& body : told) newFrame_(body);
    told.clear();
    if (newFrames_.capacity() < told.capacity()) newFrames_.swap(told);  // keep the room for the next event
}

void ReceivePath::synchronise(std::uint8_t b) {
    if (!byteStep(b)) return;
    // A collection that fails the check may have started at FA FC inside the
    // frames (a count of 64252 is 00 00 FA FC): hunting on behind it would meet
    // the same false pair in every frame. Its 50 bytes go through again as if
    // just received while hunting, so the real header among them is found.
    // They cannot complete a collection by themselves (a header among them
    // leaves fewer than 50 behind it), so this ends.
    if (protocol::checkPasses(collecting_)) {
        newFrames_.push_back(collecting_);
        return;
    }
    const protocol::FrameBody again = collecting_;
    for (std::uint8_t r : again) synchronise(r);
}

bool ReceivePath::byteStep(std::uint8_t b) {
    if (++ringPos_ > kRingSize) ringPos_ = 1;
    if (inFrame_) {
        collecting_[static_cast<std::size_t>(frameFill_ - 1)] = b;
        if (++frameFill_ <= protocol::kFrameBytes) return false;
        for (int n = 1; n <= protocol::kFrameBytes; ++n)
            form_.state.frameHex.set(n, protocol::frameByte(collecting_, n));
        inFrame_ = false;
        frameFill_ = 1;
        return true;
    }
    ByteSlots& ring = form_.state.ringHex;
    ring.set(ringPos_, b);
    int before = ringPos_ == 1 ? kRingSize : ringPos_ - 1;
    if (ring.filled(before) && ring.value(before) == protocol::kHeader1 && b == protocol::kHeader2) inFrame_ = true;
    return false;
}

void ReceivePath::dropPartialFrame() {
    inFrame_ = false;
    if (frameFill_ != 0) frameFill_ = 1;
    form_.state.ringHex.clear();
}

bool ReceivePath::check() {
    // The meter's check byte covers the header too. The window keeps FA FC
    // behind the frame in slots 51 and 52 and sums them with slots 1 to 48, and
    // dumps show them there.
    ByteSlots& f = form_.state.frameHex;
    f.set(51, protocol::kHeader1);
    f.set(52, protocol::kHeader2);
    std::string computed = protocol::hexByte(protocol::checkByte(f.body()));
    // Compared as texts: a slot 50 never filled reads "0", which matches no
    // computed check, so an empty buffer never passes.
    std::string received = f.text(50);
    form_.Text2.setText(computed);
    form_.Text3.setText(received);
    return computed == received;
}

}  // namespace pm48
