// SPDX-License-Identifier: GPL-3.0-or-later
// What /metrics says: the frames counted on the line, and the exposition of
// a reading in base units with the meter's label. The real endpoint under a
// real Prometheus is tests/log's.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/frame.h"
#include "publish/frame_tally.h"
#include "publish/meter_metrics.h"

namespace pm48::publish::test {
namespace {

// The line holds two bytes of noise, a good frame, a damaged one, a good one and 30 bytes of
// another. Two good and one failed must come out however the bytes are cut up.
TEST(FrameTally, countsWholeFramesByTheirCheckWhereverTheBytesSplit) {
    const protocol::LineFrame good = protocol::buildLine({{"volt", 1234}, {"voltPoint", 2}});
    protocol::LineFrame bad = good;
    // Only a byte inside the frame changes, so the frame is still found on the line but its check
    // no longer fits.
    bad[10] ^= 0x55;
    // The stray FA stands right before the first frame, which must not be lost to it.
    std::vector<std::uint8_t> line = {0x00, 0xFA};  // noise, and an FA without its FC
    for (const protocol::LineFrame* f : std::initializer_list<const protocol::LineFrame*>{&good, &bad, &good})
        line.insert(line.end(), f->begin(), f->end());
    // The unfinished frame counts neither as good nor as failed.
    line.insert(line.end(), good.begin(), good.begin() + 30);  // a frame cut short
    // All at once, byte by byte and in sevens, each with a fresh tally; the last piece of seven
    // may be shorter.
    for (std::size_t chunk : {line.size(), std::size_t{1}, std::size_t{7}}) {
        FrameTally tally;
        for (std::size_t at = 0; at < line.size(); at += chunk)
            tally.feed(std::span(line).subspan(at, std::min(chunk, line.size() - at)));
        EXPECT_EQ(tally.good(), 2u) << chunk;
        EXPECT_EQ(tally.failed(), 1u) << chunk;
    }
}

// power_W is left unset on purpose: its gauge must then show Nan and not 0.
record::Reading sampleReading() {
    record::Reading r;
    r.voltage_V = 12.5;
    r.current_A = 0.25;
    r.charge_Ah = 2;
    r.energy_Wh = 0.5;
    r.temperature_C = -10.5;
    r.output = "on";
    r.mode = "CC";
    r.setting1 = 5;
    return r;
}

// The newlines on both sides make it a match of the whole line, so a value of 2 is not found in
// 25. A line at the very start of the text would not match.
bool has(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
}

TEST(MeterMetrics, showAReadingInBaseUnitsLabelledWithTheMeter) {
    MeterMetrics m;
    m.setFramesFailed(2);  // before the meter is known: kept for its series
    EXPECT_EQ(m.text().find("meter="), std::string::npos);
    // The second argument says whether there is a broker; the test below passes false.
    m.setMeter("bench", true);
    const record::Reading r = sampleReading();
    m.frameAccepted(r, 1'766'383'431'500);
    // The second frame brings the counter to 2 and moves the last frame's time to 1766383432 s,
    // from milliseconds.
    m.frameAccepted(r, 1'766'383'432'000);
    m.setLink(true);
    // The number given is a total and replaces the 2 from before: the series shows 3, not 5.
    m.setFramesFailed(3);
    m.setBrokerQueue(7, 4);
    const std::string t = m.text();
    // Hours become seconds in the base units: 2 Ah * 3600 = 7200 C and 0.5 Wh * 3600 = 1800 J.
    for (const char* line : {
             "pm48_voltage_volts{meter=\"bench\"} 12.5",
             "pm48_current_amperes{meter=\"bench\"} 0.25",
             "pm48_charge_coulombs{meter=\"bench\"} 7200",
             "pm48_energy_joules{meter=\"bench\"} 1800",
             "pm48_temperature_celsius{meter=\"bench\"} -10.5",
             "pm48_power_watts{meter=\"bench\"} Nan",
             "pm48_output_on{meter=\"bench\"} 1",
             "pm48_constant_current{meter=\"bench\"} 1",
             "pm48_setting{meter=\"bench\",setting=\"1\"} 5",
             "pm48_link_up{meter=\"bench\"} 1",
             "pm48_frames_accepted_total{meter=\"bench\"} 2",
             "pm48_frames_failed_check_total{meter=\"bench\"} 3",
             "pm48_last_frame_timestamp_seconds{meter=\"bench\"} 1766383432",
             "pm48_mqtt_queued_readings{meter=\"bench\"} 7",
             "pm48_mqtt_dropped_readings_total{meter=\"bench\"} 4",
             "# TYPE pm48_frames_accepted_total counter",
             "# TYPE pm48_voltage_volts gauge",
         })
        EXPECT_TRUE(has(t, line)) << line << "\nin\n" << t;
}

TEST(MeterMetrics, withoutABrokerItsQueueIsNotShown) {
    MeterMetrics m;
    m.setMeter("bench", false);
    m.setBrokerQueue(7, 4);
    // The brace limits the search to samples, so a HELP or TYPE line with the name would not fail
    // the test.
    EXPECT_EQ(m.text().find("pm48_mqtt_queued_readings{"), std::string::npos);
}

}  // namespace
}  // namespace pm48::publish::test
