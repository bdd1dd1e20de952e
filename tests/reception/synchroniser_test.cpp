// SPDX-License-Identifier: GPL-3.0-or-later
// The header synchroniser against FA FC inside the frames: streams joined at
// such an inner pair, with two of them, with a bad check byte or stray bytes
// on the way, in which every whole real frame must be taken. The receive
// path's other rules are the receive scenario files' business.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/fake_serial.h"
#include "platform/scheduler.h"
#include "program/program.h"
#include "protocol/frame.h"

namespace {

using namespace pm48;
using Bytes = std::vector<std::uint8_t>;

const std::string kPort = "/dev/fake/com1";

// A frame with FA FC at each of the given frame byte numbers (and the one
// after), told apart from the others by its time count.
protocol::FrameBody frameWithPairs(int n, const std::vector<int>& pairsAt, bool goodCheck = true) {
    protocol::FrameBody body = protocol::buildBody({{"time", 100 + n}, {"volt", n}, {"voltPoint", 4}});
    for (int n : pairsAt) {
        body[static_cast<std::size_t>(n - 1)] = protocol::kHeader1;
        body[static_cast<std::size_t>(n)] = protocol::kHeader2;
    }
    std::uint8_t check = protocol::checkByte(body);
    protocol::write(body, protocol::field::check, goodCheck ? check : check ^ 0x5A);
    return body;
}

struct Stream {
    Bytes bytes;
    // The real frames that must be taken, each with the stream offset just past its last byte.
    std::vector<std::pair<protocol::FrameBody, std::size_t>> wanted;

    void add(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    // The line from frame byte `from` on: a port opened in the middle of a frame.
    void tailOf(const protocol::FrameBody& body, int from) {
        const protocol::LineFrame line = protocol::toLine(body);
        bytes.insert(bytes.end(), line.begin() + from + 1, line.end());
    }
    void frame(const protocol::FrameBody& body, bool wantedToo = true) {
        const protocol::LineFrame line = protocol::toLine(body);
        bytes.insert(bytes.end(), line.begin(), line.end());
        if (wantedToo) wanted.emplace_back(body, bytes.size());
    }
};

struct Case {
    std::string name;
    Stream stream;
};

// Whole frames 1 to 5 behind the tail of frame 0, all with the pairs.
Case joinedAt(const std::string& name, const std::vector<int>& pairsAt, int from) {
    Case c{name, {}};
    c.stream.tailOf(frameWithPairs(0, pairsAt), from);
    for (int v = 1; v <= 5; ++v) c.stream.frame(frameWithPairs(v, pairsAt));
    return c;
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (int at : {1, 2, 9, 25, 27, 31, 46, 48})
        out.push_back(
            joinedAt("inner pair at frame bytes " + std::to_string(at) + " and " + std::to_string(at + 1), {at}, at));
    out.push_back(joinedAt("two inner pairs, joined at the first", {5, 25}, 5));
    out.push_back(joinedAt("two inner pairs, joined at the second", {5, 25}, 25));
    out.push_back(joinedAt("inner pairs back to back", {25, 27}, 25));
    {
        Case c{"a bad check byte, then good frames", {}};
        c.stream.frame(frameWithPairs(1, {}), true);
        c.stream.frame(frameWithPairs(2, {}, false), false);
        c.stream.frame(frameWithPairs(3, {}));
        c.stream.frame(frameWithPairs(4, {}));
        out.push_back(c);
    }
    {
        Case c{"a bad check byte in frames with an inner pair, joined at it", {}};
        c.stream.tailOf(frameWithPairs(0, {27}), 27);
        c.stream.frame(frameWithPairs(1, {27}));
        c.stream.frame(frameWithPairs(2, {27}, false), false);
        c.stream.frame(frameWithPairs(3, {27}));
        out.push_back(c);
    }
    {
        Case c{"stray bytes between frames with an inner pair", {}};
        c.stream.tailOf(frameWithPairs(0, {31}), 31);
        c.stream.add({0x11, 0xFA});
        c.stream.frame(frameWithPairs(1, {31}));
        c.stream.add({0x00, 0x00, 0x00});
        c.stream.frame(frameWithPairs(2, {31}));
        c.stream.frame(frameWithPairs(3, {31}));
        out.push_back(c);
    }
    return out;
}

// The window on COM1, open and searching.
struct Window {
    Window() {
        serial.addDevice(kPort);
        program.load();
        scheduler.advance(2000);  // the port search opens COM1
    }
    // The frame is in the buffer and its check passed.
    bool holds(const protocol::FrameBody& body) const {
        const Form1& f = program.form;
        return f.state.frameHex.body() == body && f.Text2.text() == f.Text3.text();
    }

    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    Program program{scheduler, serial, PortMap({kPort})};
};

TEST(Synchroniser, takesEveryRealFrameOfEachStreamByteByByte) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Window fresh;
        ASSERT_EQ(fresh.serial.openPath(), kPort);
        std::size_t next = 0;
        for (std::size_t i = 0; i < c.stream.bytes.size(); ++i) {
            fresh.serial.deliver(kPort, {c.stream.bytes[i]});
            if (next < c.stream.wanted.size() && i + 1 == c.stream.wanted[next].second) {
                EXPECT_TRUE(fresh.holds(c.stream.wanted[next].first)) << "real frame " << next << " not taken";
                ++next;
            }
        }
    }
}

TEST(Synchroniser, takesTheLastRealFrameOfEachStreamInOneEvent) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Window fresh;
        fresh.serial.deliver(kPort, c.stream.bytes);
        EXPECT_TRUE(fresh.holds(c.stream.wanted.back().first));
        EXPECT_FALSE(fresh.program.form.Timer22.enabled());
    }
}

}  // namespace
