// SPDX-License-Identifier: GPL-3.0-or-later
// What the serial backend asks the line for: the bytes the frame on the line
// still lacks, taken in any pieces.
#include <gtest/gtest.h>

#include "protocol/frame.h"
#include "qt/frame_tracker.h"

namespace pm48 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes frame() {
    // 64252 is 0xFAFC, so the header's two bytes also turn up in the data, where a tracker already
    // in step must not take them for a new frame.
    const protocol::LineFrame f = protocol::buildLine({{"volt", 1234}, {"ah", 64252}});  // FA FC inside, too
    return {f.begin(), f.end()};
}

// Half-open range; the caller keeps from <= to <= b.size(), as nothing here checks it.
Bytes part(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

TEST(FrameTracker, asksForWhatTheFrameLacks) {
    const Bytes f = frame();
    struct Case {
        const char* what;
        std::vector<Bytes> pieces;
        std::size_t lacking;  // after the last piece
    } cases[] = {
        {"nothing yet: a whole frame", {}, 52},
        {"a whole frame", {f}, 52},
        {"two, then half of the third", {f, f, part(f, 0, 26)}, 26},
        {"in four pieces, FA FC inside read as data", {part(f, 0, 3), part(f, 3, 27), part(f, 27, 40)}, 12},
        {"the header cut between its bytes", {part(f, 0, 1)}, 51},
        {"the header cut, then its second byte", {part(f, 0, 1), part(f, 1, 2)}, 50},
        {"the line joined mid-frame: hunting", {part(f, 30, 52)}, 52},
        {"then the next frame's header", {part(f, 30, 52), part(f, 0, 2)}, 50},
        {"stray bytes, then a frame begun", {{0x11, 0xFA, 0x22, 0xFA}, part(f, 1, 10)}, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTracker t;
        // Asked before any piece, so the case with no pieces still has an answer to compare.
        std::size_t lacking = t.lacking();
        for (const Bytes& p : c.pieces) lacking = t.take(p);
        EXPECT_EQ(lacking, c.lacking);
        // Asking again must give what the last take returned.
        EXPECT_EQ(t.lacking(), c.lacking);
    }
}

TEST(FrameTracker, aLongStreamInRandomPiecesStaysInStep) {
    Bytes stream;
    for (int i = 0; i < 40; ++i) {
        const Bytes f = frame();
        stream.insert(stream.end(), f.begin(), f.end());
    }
    FrameTracker t;
    std::size_t at = 0, step = 1;
    while (at < stream.size()) {
        // Cuts the last piece at the end of the stream, which part relies on.
        const std::size_t to = std::min(stream.size(), at + step);
        t.take(part(stream, at, to));
        // On a frame boundary a whole new frame is lacking, not 0. After 66 bytes, 14 of the
        // second frame are in and 38 lack.
        EXPECT_EQ(t.lacking(), to % 52 == 0 ? 52 : 52 - to % 52) << "after " << to << " bytes";
        at = to;
        // A fixed sequence (1, 8, 57, 34, ...), so a failure repeats. Steps stay within 1 to 61:
        // never 0, and sometimes longer than a frame.
        step = step * 7 % 61 + 1;
    }
}

}  // namespace
}  // namespace pm48
