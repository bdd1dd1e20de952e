// SPDX-License-Identifier: GPL-3.0-or-later
// The readings take a frame the window accepted only where its place in the
// stream confirms it, so that a collection begun at a false header, which
// passes the one-byte check about once in 256, never becomes a row. Streams
// written here, delivered in virtual time as a USB adapter hands them over:
// a line with junk and a false header after every other frame, a clean line
// cut anywhere, frames with FA FC inside them, and a meter's own pace with
// stray bytes in its pauses. What the window shows is the window's own.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "fake/fake_serial.h"
#include "program/program.h"
#include "protocol/frame.h"
#include "record/readings.h"

namespace {

using namespace pm48;

const std::string kMeter = "/dev/fake/meter";
constexpr int kFrames = 20'000;

// Frame i's fields: its clock counts i, the rest follow from i.
protocol::FieldValues fieldsOf(int i, bool headerInside = false) {
    return {{"volt", (i * 7919) % 9000 + 100},
            {"voltPoint", 2},
            {"time", i},
            {"set1", (i * 31) % 1000},
            {"select", i % 7},
            {"ahPoint", 3},
            {"onOff", i % 2},
            {"ampPoint", 1},
            {"amp", i % 5000},  // 00 00 FA FC: a header inside the frame
            {"ah", headerInside ? 0xFAFC : i * 3},
            {"wh", headerInside ? 0xFAFC : i}};
}

// What a good row of frame i says, as far as telling it from nonsense goes.
using Key = std::tuple<std::int32_t, std::optional<double>, std::optional<double>, std::int32_t, std::optional<double>>;
Key keyOf(const record::Reading& r) { return {r.clock_count, r.voltage_V, r.setting1, r.selection, r.current_A}; }

struct Line {
    std::vector<std::uint8_t> bytes;
    void frame(int i, bool headerInside = false) {
        const protocol::LineFrame f = protocol::buildLine(fieldsOf(i, headerInside));
        bytes.insert(bytes.end(), f.begin(), f.end());
    }
};

// A window on the fake meter, and what its readings gave.
struct MeterRun {
    MeterRun() {
        serial.addDevice(kMeter);
        program.load();
        scheduler.advance(2000);  // the port search opens the meter's port
        EXPECT_EQ(serial.openPath(), kMeter);
    }
    // The bytes as an adapter hands them over: every few milliseconds what
    // the line carried meanwhile at 19200 baud (1.92 bytes a millisecond).
    void deliverAtLineRate(const std::vector<std::uint8_t>& bytes, std::uint32_t seed) {
        std::mt19937 random(seed);
        for (std::size_t at = 0; at < bytes.size();) {
            const int ms = 1 + static_cast<int>(random() % 16);
            const std::size_t n = std::min(bytes.size() - at, static_cast<std::size_t>(ms * 1.92) + 1);
            scheduler.advance(ms);
            serial.deliver(kMeter, std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                             bytes.begin() + static_cast<std::ptrdiff_t>(at + n)));
            at += n;
        }
        scheduler.advance(1000);  // then the line goes quiet
    }
    // Good rows (each frame once) and nonsense rows.
    std::pair<std::size_t, std::size_t> counts(bool headerInside = false) const {
        std::set<int> good;
        std::size_t nonsense = 0;
        record::ShownPrefixes shown;
        for (const Key& k : got) {
            const int i = std::get<0>(k);
            const bool known = i >= 0 && i < kFrames &&
                               k == keyOf(record::decodeReading(protocol::buildBody(fieldsOf(i, headerInside)), shown));
            if (known)
                good.insert(i);
            else
                ++nonsense;
        }
        return {good.size(), nonsense};
    }

    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    Program program{scheduler, serial, PortMap({kMeter})};
    record::Readings readings{program};
    std::vector<Key> got;
    Subscription sub = readings.reading.subscribe([this](const record::Reading& r) { got.push_back(keyOf(r)); });
};

// After every other frame: junk, then a false header whose collection runs
// into the next frame; the window hunts on behind a collection that fails,
// and about one in 256 passes.
TEST(FrameConfirmation, aFalseHeaderInJunkBecomesNoRow) {
    Line line;
    std::mt19937 random(2027);
    // No FA: the junk itself starts no header.
    auto junkByte = [&random] { return static_cast<std::uint8_t>(random() % 250); };
    for (int i = 0; i < kFrames; ++i) {
        line.frame(i);
        if (i % 2 == 0) continue;
        for (int n = 1 + static_cast<int>(random() % 20); n > 0; --n) line.bytes.push_back(junkByte());
        line.bytes.push_back(protocol::kHeader1);
        line.bytes.push_back(protocol::kHeader2);
        for (int n = static_cast<int>(random() % 40); n > 0; --n) line.bytes.push_back(junkByte());
    }
    MeterRun run;
    run.deliverAtLineRate(line.bytes, 7);
    const auto [good, nonsense] = run.counts();
    std::printf("false headers: %zu good rows of %d, %zu rows of nonsense\n", good, kFrames, nonsense);
    EXPECT_LE(nonsense, 2u);
    EXPECT_GE(good, static_cast<std::size_t>(kFrames) * 3 / 4);
}

TEST(FrameConfirmation, aCleanLineGivesEveryFrame) {
    Line line;
    for (int i = 0; i < kFrames; ++i) line.frame(i);
    MeterRun run;
    run.deliverAtLineRate(line.bytes, 8);
    EXPECT_EQ(run.counts(), std::make_pair(static_cast<std::size_t>(kFrames), std::size_t{0}));
}

TEST(FrameConfirmation, framesWithAHeaderInsideThemGiveEveryFrame) {
    Line line;
    for (int i = 0; i < kFrames; ++i) line.frame(i, true);
    MeterRun run;
    run.deliverAtLineRate(line.bytes, 9);
    EXPECT_EQ(run.counts(true), std::make_pair(static_cast<std::size_t>(kFrames), std::size_t{0}));
}

// A meter's own pace: five frames a second, the line quiet between them but
// for stray bytes now and then, at one end of a frame or the other (a frame
// with junk hard against both ends and no quiet is not taken); the last
// frame is taken once the line has been quiet for a moment.
TEST(FrameConfirmation, aMetersPaceWithStrayBytesGivesEveryFrame) {
    MeterRun run;
    std::mt19937 random(11);
    constexpr int kPaced = 500;
    for (int i = 0; i < kPaced; ++i) {
        Line line;
        const unsigned stray = random() % 3;  // none, before, after
        if (stray == 1) line.bytes.push_back(static_cast<std::uint8_t>(random() % 250));
        line.frame(i);
        if (stray == 2) line.bytes.push_back(static_cast<std::uint8_t>(random() % 250));
        // In two reads, a USB adapter's latency apart.
        const auto cut = line.bytes.begin() + static_cast<std::ptrdiff_t>(1 + random() % (line.bytes.size() - 1));
        run.serial.deliver(kMeter, std::vector<std::uint8_t>(line.bytes.begin(), cut));
        run.scheduler.advance(14);
        run.serial.deliver(kMeter, std::vector<std::uint8_t>(cut, line.bytes.end()));
        run.scheduler.advance(186);
    }
    const auto [good, nonsense] = run.counts();
    EXPECT_EQ(good, static_cast<std::size_t>(kPaced));
    EXPECT_EQ(nonsense, 0u);
}

}  // namespace
