// SPDX-License-Identifier: GPL-3.0-or-later
// A raw capture of a live run (here on the simulated line, in virtual time)
// replayed by pm48-replay's runner ends in the same window state: frames cut
// into pieces, stray bytes and a bad check byte, an unplug and a replug, the
// watchdog's silence. Also what a capture looks like, line by line.
#include <gtest/gtest.h>

#include <sstream>

#include "fake/fake_serial.h"
#include "memory_sink.h"
#include "program/state_json.h"
#include "record/raw_capture.h"
#include "script.h"

namespace {

using namespace pm48;

// LiveRun drives the window over a simulated port while a capture, listening through the observed
// backend, writes script lines to a memory sink. The tests deliver bytes and advance the virtual
// clock, call finish(), which ends the script with a dump line, and only then use the text. Some
// compare the text itself; others feed it line by line to a Runner and compare the JSON that its
// dump prints with what the live run gave.
const std::string kMeter = "/dev/fake/com1";  // the replay's own name for COM1

std::vector<std::uint8_t> frameBytes(const protocol::FieldValues& fields) {
    auto line = protocol::buildLine(fields);
    return {line.begin(), line.end()};
}

// The order of the members matters: each is built from ones above it, and destruction runs in
// reverse, so the capture goes before the sink, program and backend it refers to. The capture's
// wall clock is fixed, which makes the header's date line predictable.
struct LiveRun {
    Scheduler sched;
    FakeSerial serial{[this] { return sched.now(); }};
    record::ObservedBackend observed{serial};
    Program program{sched, observed, PortMap({kMeter})};
    record::test::MemorySink sink;
    record::RawCapture capture{program, observed, sink, [] { return 1797919431000; }};
    // The device exists before the window loads, and the capture starts at virtual time 0, so its
    // waits add up to the live clock.
    LiveRun() {
        serial.addDevice(kMeter);
        program.load();
        capture.start();
    }
};

TEST(RawCapture, replayingTheCaptureEndsInTheLiveRunsState) {
    LiveRun live;
    // The port search opens COM1 at 2000 ms; the deliveries below need the open port.
    live.sched.advance(2000);
    auto f1 = frameBytes({{"volt", 123}, {"voltPoint", 3}, {"fourthBlink", 0}, {"colonBlink", 1}, {"select", 6}});
    live.serial.deliver(kMeter, {f1.begin(), f1.begin() + 20});
    live.sched.advance(7);
    live.serial.deliver(kMeter, {f1.begin() + 20, f1.end()});
    live.sched.advance(280);
    // Giving the check field outright makes the frame's check byte wrong.
    auto bad = frameBytes({{"volt", 999}, {"voltPoint", 4}, {"check", 0}});
    live.serial.deliver(kMeter, bad);
    live.serial.deliver(kMeter, {0x00, 0x13});
    live.sched.advance(150);
    live.serial.notify(3);
    auto f2 = frameBytes({{"volt", 4567}, {"voltPoint", 2}, {"ampPrefix", 0}, {"time", 605}, {"select", 2}});
    live.serial.deliver(kMeter, f2);
    live.sched.advance(1300);
    live.serial.unplug(kMeter);
    live.sched.advance(4100);
    live.serial.plug(kMeter);
    live.sched.advance(2600);
    live.serial.deliver(kMeter, frameBytes({{"volt", 321}, {"voltPoint", 1}, {"onOff", 1}, {"select", 3}}));
    // The silence after the last event has to be captured too, or the replay's timers would stop
    // 1234 ms early.
    live.sched.advance(1234);
    live.capture.finish();
    ASSERT_FALSE(live.capture.error());
    // The port's writes go into the state as well, so the replay must also send what the live
    // window sent.
    const nlohmann::ordered_json liveState = dumpState(live.program, &live.serial.writes());

    std::ostringstream dumps;
    Runner replay(dumps);
    std::istringstream lines(live.sink.text);
    int n = 0;
    for (std::string l; std::getline(lines, l);) replay.line(++n, l);
    const nlohmann::ordered_json replayed = nlohmann::ordered_json::parse(dumps.str());
    EXPECT_EQ(replayed, liveState) << live.sink.text;
    // Equal states alone could both lack the last frame. This shows that it was taken after the
    // replug: volt 321 with voltPoint 1 reads 0.321.
    EXPECT_EQ(replayed["Label8"]["caption"], "0.321");
}

TEST(RawCapture, endedDuringAReceiveEventItKeepsThatEventsBytes) {
    LiveRun live;
    live.sched.advance(2000);
    // pm48-log ends on its last row, inside the receive event that brought it.
    auto sub = live.program.frameAccepted.subscribe([&](const protocol::FrameBody&) { live.capture.finish(); });
    // The subscriber calls finish() while this delivery is still being handled, so the rx line
    // must already be written, or be written by finish() ahead of the dump.
    live.serial.deliver(kMeter, frameBytes({{"volt", 7}, {"voltPoint", 4}}));
    live.sched.advance(100);
    live.serial.deliver(kMeter, frameBytes({{"volt", 8}, {"voltPoint", 4}}));
    std::string text = live.sink.text;
    ASSERT_GE(text.size(), 6u);
    EXPECT_EQ(text.substr(text.size() - 5), "dump\n");
    std::string lastRx = text.substr(text.rfind("rx 1"));
    // Each byte takes a space and two hex digits: 4 + 52 * 3 = 160 characters for a whole frame.
    EXPECT_EQ(lastRx.substr(0, lastRx.find('\n')).size(), std::string("rx 1").size() + 52 * 3);
    EXPECT_EQ(text.find("rx 1", text.find("rx 1") + 1), std::string::npos) << "nothing after the end";
}

TEST(RawCapture, aGapLongerThanTheReplaysLongestWaitIsCutIntoDays) {
    LiveRun live;
    live.sched.advance(2 * 86'400'000 + 5);
    live.capture.finish();
    // Skips the header and the six characters of the start line, leaving just the waits and the
    // dump.
    std::string tail = live.sink.text.substr(live.sink.text.find("start\n") + 6);
    EXPECT_EQ(tail, "wait 86400000\nwait 86400000\nwait 5\ndump\n");
    std::ostringstream dumps;
    Runner replay(dumps);
    std::istringstream lines(live.sink.text);
    int n = 0;
    for (std::string l; std::getline(lines, l);) replay.line(++n, l);  // no line refused
    EXPECT_EQ(nlohmann::json::parse(dumps.str())["t"], 2 * 86'400'000 + 5);
}

TEST(RawCapture, aCaptureIsTheReplaysScriptLanguage) {
    LiveRun live;
    live.sched.advance(2000);
    live.serial.deliver(kMeter, {0xFA, 0xFC, 0x00});
    live.sched.advance(25);
    live.serial.deliver(kMeter, {});
    live.serial.unplug(kMeter);
    live.serial.plug(kMeter);
    live.sched.advance(2000);  // the window tries the port again at 4000 ms
    live.capture.finish();
    std::vector<std::string> got;
    std::istringstream in(live.sink.text);
    for (std::string l; std::getline(in, l);) got.push_back(l);
    // The empty delivery still gives a bare rx line, and events in the same millisecond have no
    // wait between them. The live replug came at 2025 ms, but the capture puts it just before the
    // window's next try: 2025 + 1974 = 3999, so the replay's try at 4000 finds the device. The
    // last 26 ms reach the end at 4025.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "# pm48 raw capture: every receive event of the meter's port, in the replay's language",
                       "# replay: pm48-replay FILE    play on a pseudo-terminal: pm48-sim --play FILE",
                       "# device: /dev/fake/com1",
                       "# date: 2026-12-22T06:03:51.000Z",
                       "# line: 19200,N,8,1",
                       "ports 1",
                       "start",
                       "wait 2000",
                       "rx 1 FA FC 00",
                       "wait 25",
                       "rx 1",
                       "unplug 1",
                       "wait 1974",
                       "plug 1",
                       "wait 26",
                       "dump",
                   }));
}

TEST(RawCapture, theHeaderNamesTheSettingsThePortRunsAt) {
    const struct {
        const char* baud;
        const char* dataBits;
        const char* header;
    } cases[] = {
        {"38400", "8", "# line: 38400,N,8,1"},
        // No driver runs 4 data bits: the device runs at its defaults.
        {"38400", "4", "# line: 9600,N,8,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        LiveRun live;
        // The boxes must be set before the clock moves, as the opening reads them. Refused data
        // bits drop the chosen baud rate too: 38400 with 4 bits gives 9600,N,8,1.
        live.program.form.cboBaudRate.setText(c.baud);
        live.program.form.cboDataBits.setText(c.dataBits);
        live.sched.advance(2000);  // the port search opens COM1 with the boxes' settings
        ASSERT_TRUE(live.program.MSComm1.portOpen());
        record::test::MemorySink sink;
        // LiveRun's own capture started before the port was open, so a second one is started here
        // to write its header with the port running.
        record::RawCapture capture{live.program, live.observed, sink, [] { return 1797919431000; }};
        capture.start();
        EXPECT_NE(sink.text.find(std::string("\n") + c.header + "\n"), std::string::npos) << sink.text;
    }
}

}  // namespace
