// SPDX-License-Identifier: GPL-3.0-or-later
// Program::frameAccepted tells its observers of each new frame once: the
// window still renders at every receive event whose check passes, also when
// the event brought no new frame. How the window renders is the scenario
// files' business.
#include <gtest/gtest.h>

#include <vector>

#include "fake/fake_serial.h"
#include "platform/mscomm.h"
#include "platform/scheduler.h"
#include "program/program.h"
#include "protocol/frame.h"

namespace {

using namespace pm48;
using Bytes = std::vector<std::uint8_t>;

const std::string kPort = "/dev/fake/com1";

struct Observed {
    Observed() {
        serial.addDevice(kPort);
        program.load();
        scheduler.advance(2000);  // the port search opens COM1
    }
    void deliver(const Bytes& b) { serial.deliver(kPort, b); }
    void deliverByteByByte(const Bytes& b) {
        for (std::uint8_t x : b) {
            deliver({x});
            passingEvents += program.form.Text2.text() == program.form.Text3.text();
        }
    }

    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    Program program{scheduler, serial, PortMap({kPort})};
    std::vector<protocol::FrameBody> told;
    Subscription watching =
        program.frameAccepted.subscribe([this](const protocol::FrameBody& b) { told.push_back(b); });
    int passingEvents = 0;
};

protocol::FrameBody frame(int volt) { return protocol::buildBody({{"volt", volt}, {"voltPoint", 4}}); }

Bytes lineOf(const std::vector<protocol::FrameBody>& frames) {
    Bytes out;
    for (const auto& f : frames) {
        const protocol::LineFrame line = protocol::toLine(f);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

TEST(FrameAccepted, oneByteWritesOfNFramesTellNFramesThoughTheCheckPassesAtNearlyEveryByte) {
    Observed w;
    const std::vector<protocol::FrameBody> frames = {frame(1), frame(2), frame(3), frame(4)};
    w.deliverByteByByte(lineOf(frames));
    EXPECT_EQ(w.told, frames);
    // From the first frame's last byte on, every event passes on the buffer.
    EXPECT_EQ(w.passingEvents, 3 * protocol::kLineFrameLength + 1);
    EXPECT_EQ(w.program.form.Label8.caption(), "0004");
}

TEST(FrameAccepted, oneEventWithSeveralFramesTellsEachInOrder) {
    Observed w;
    const std::vector<protocol::FrameBody> frames = {frame(1), frame(2), frame(3)};
    w.deliver(lineOf(frames));
    EXPECT_EQ(w.told, frames);
    // Part of the next frame: the buffer still passes, nothing is new.
    w.deliver({0xFA, 0xFC, 0x00, 0x09});
    EXPECT_EQ(w.program.form.Text2.text(), w.program.form.Text3.text());
    EXPECT_EQ(w.told.size(), 3u);
}

TEST(FrameAccepted, aFrameThatFailsIsNotToldButTheGoodOnesAroundItAre) {
    Observed w;
    protocol::FrameBody bad = frame(2);
    protocol::write(bad, protocol::field::check, protocol::checkByte(bad) ^ 1);
    w.deliver(lineOf({frame(1), bad, frame(3)}));
    EXPECT_EQ(w.told, (std::vector<protocol::FrameBody>{frame(1), frame(3)}));
    // A good frame followed by a bad one in the same event: the buffer fails
    // at the end and nothing is rendered, yet the good one was new.
    w.deliver(lineOf({frame(4), bad}));
    EXPECT_NE(w.program.form.Text2.text(), w.program.form.Text3.text());
    EXPECT_EQ(w.program.form.Label8.caption(), "0003");
    EXPECT_EQ(w.told.back(), frame(4));
    EXPECT_EQ(w.told.size(), 3u);
}

TEST(FrameAccepted, aReconnectWithTheOldFrameInTheBufferTellsNothing) {
    Observed w;
    w.deliver(lineOf({frame(1)}));
    ASSERT_EQ(w.told.size(), 1u);
    w.serial.unplug(kPort);
    w.serial.plug(kPort);
    w.scheduler.advance(2000);  // the reconnect opens the port again
    ASSERT_TRUE(w.program.MSComm1.portOpen());
    w.serial.notify(kCommEventReceive);  // an event with no bytes
    w.deliver({0x00});
    EXPECT_EQ(w.program.form.Text2.text(), w.program.form.Text3.text());
    EXPECT_EQ(w.told.size(), 1u);
    w.deliver(lineOf({frame(2)}));
    EXPECT_EQ(w.told.back(), frame(2));
    EXPECT_EQ(w.told.size(), 2u);
}

TEST(FrameAccepted, anObserverThatMakesTheLineDeliverAgainMissesNoFrame) {
    Observed w;
    Subscription feeding = w.program.frameAccepted.subscribe([&w](const protocol::FrameBody& b) {
        if (b == frame(1)) w.deliver(lineOf({frame(2), frame(3)}));
    });
    w.deliver(lineOf({frame(1), frame(4), frame(5)}));
    EXPECT_EQ(w.told, (std::vector<protocol::FrameBody>{frame(1), frame(2), frame(3), frame(4), frame(5)}));
}

}  // namespace
