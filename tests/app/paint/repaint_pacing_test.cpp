// SPDX-License-Identifier: GPL-3.0-or-later
// When the face's repaints are due, in virtual milliseconds: at most once a
// display frame however fast changes come, a blink folded into the next
// frame's repaint when the meter's frames come within two display frames,
// and painted on its own when they come slower or have stopped.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/paint/repaint_pacing.h"

namespace pm48::test {
namespace {

constexpr int kFrameMs = 17;

// Frames every periodMs from 0 on (each changing something), blinks at the
// given times; painting whenever a paint falls due. The times of the paints.
std::vector<std::int64_t> paintsOf(int periodMs, int frames, std::vector<std::int64_t> blinks, int untilMs) {
    app::RepaintPacing pacing(kFrameMs);
    std::vector<std::int64_t> paints;
    std::size_t nextBlink = 0;
    for (std::int64_t t = 0; t <= untilMs; ++t) {
        while (nextBlink < blinks.size() && blinks[nextBlink] == t) {
            pacing.changed(t);
            ++nextBlink;
        }
        if (periodMs > 0 && t % periodMs == 0 && t / periodMs < frames) {
            pacing.changed(t);  // the receive event changes captions, then tells the frame
            pacing.frameArrived(t);
        }
        if (pacing.due() && *pacing.due() <= t) {
            paints.push_back(t);
            pacing.painted(t);
        }
    }
    return paints;
}

TEST(RepaintPacing, paintsAtMostOnceADisplayFrame) {
    app::RepaintPacing pacing(kFrameMs);
    pacing.changed(0);
    ASSERT_EQ(pacing.due(), 0);
    pacing.painted(0);
    // A frame cut into pieces: every piece changes something.
    for (int t : {1, 3, 6, 9}) {
        pacing.changed(t);
        pacing.frameArrived(t);
        EXPECT_EQ(pacing.due(), kFrameMs) << t;
    }
    pacing.painted(kFrameMs);
    EXPECT_FALSE(pacing.due());
    const auto paints = paintsOf(5, 200, {}, 1000);
    for (std::size_t i = 1; i < paints.size(); ++i) EXPECT_GE(paints[i] - paints[i - 1], kFrameMs);
    EXPECT_GE(paints.size(), 1000u / kFrameMs - 1);
}

TEST(RepaintPacing, aBlinkWaitsForTheNextFrameWhenFramesComeFast) {
    struct Case {
        const char* what;
        int periodMs;
        int frames;
        std::int64_t blink;
        std::optional<std::int64_t> paintedAt;  // the first paint after the blink
    } cases[] = {
        // 36 frames a second: a blink between frames is painted with the next one.
        {"36/s, the next frame 20 ms away", 28, 40, 540, 560},
        {"36/s, the next frame 2 ms away", 28, 40, 558, 560},
        // 5 a second: the next frame is too far off; at once.
        {"5/s", 200, 10, 1100, 1100},
        // The frames stopped: at once.
        {"after the last frame", 28, 10, 800, 800},
        // The frame expected does not come: a display frame after it was due.
        {"the expected frame never comes", 28, 20, 540, 560 + kFrameMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int64_t> paints = paintsOf(c.periodMs, c.frames, {c.blink}, 3000);
        std::optional<std::int64_t> first;
        for (std::int64_t p : paints)
            if (p >= c.blink) {
                first = p;
                break;
            }
        EXPECT_EQ(first, c.paintedAt);
    }
    // Folding saves paints: a colon's blink at 36 frames a second costs none.
    const std::vector<std::int64_t> blinks = {500, 1000, 1500, 2000, 2500};
    EXPECT_EQ(paintsOf(28, 107, blinks, 3000).size(), paintsOf(28, 107, {}, 3000).size());
}

}  // namespace
}  // namespace pm48::test
