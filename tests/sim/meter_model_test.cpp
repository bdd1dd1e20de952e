// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated meter: its key, its readings over time, and how it puts them
// into the frame's fields and onto its face.
#include <gtest/gtest.h>

#include <cmath>

#include "meter_model.h"
#include "protocol/frame.h"

namespace pm48::sim {
namespace {

// Drives the simulated meter from outside: press(), advance() and nextFrame() change it,
// readings() gives its state in physical units, and frameValuesOf() and shownTextsOf() turn that
// state into the frame's integers and the face's texts. The tests over time go step by step and
// hold new readings against a copy of the previous ones. The seed given to the constructor fixes
// the random part, so a run can be repeated. The face tests build their readings by hand and need
// no meter. The click cycle comes first: a selection outside it, such as 11 or -1, goes to 0.
TEST(Selection, AClickStepsThroughTheFieldsTheMeterCanEdit) {
    const std::pair<int, int> steps[] = {{0, 1},   {1, 2},   {5, 6},  {9, 10}, {10, 14},
                                         {14, 18}, {18, 22}, {22, 0}, {11, 0}, {-1, 0}};
    for (auto [from, to] : steps) EXPECT_EQ(nextSelection(from), to) << "from " << from;
}

TEST(MeterModel, KeyCommandsMoveTheSelectionAndSwitchTheOutput) {
    MeterModel m(1);
    ASSERT_EQ(m.readings().select, 0);
    ASSERT_TRUE(m.readings().on);
    std::vector<int> seen;
    // Fourteen clicks are one full round: ten through 1 to 10, three for 14, 18 and 22, and one
    // back to 0.
    for (int i = 0; i < 14; ++i) {
        m.press(KeyCommand::Click);
        seen.push_back(m.readings().select);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 18, 22, 0}));
    // Two clicks leave the selection at 2, so that the long press has something to clear.
    m.press(KeyCommand::Click);
    m.press(KeyCommand::Click);
    m.press(KeyCommand::LongPress);
    EXPECT_EQ(m.readings().select, 0);
    m.press(KeyCommand::DoubleClick);
    EXPECT_FALSE(m.readings().on);
    EXPECT_EQ(m.readings().select, 0);
    m.press(KeyCommand::DoubleClick);
    EXPECT_TRUE(m.readings().on);
}

TEST(MeterModel, ReadingsArePlausibleAndTheCountsOnlyGrow) {
    for (std::uint32_t seed : {1u, 2u, 99u}) {
        SCOPED_TRACE(seed);
        MeterModel m(seed);
        // A copy, not a reference: the growth checks below need the values from before the step.
        MeterReadings last = m.readings();
        for (int s = 0; s < 2 * 3600; ++s) {
            // Off before second 3000 is simulated and on again before second 3300, so exactly 300
            // of the 7200 steps run without output.
            if (s == 3000 || s == 3300) m.press(KeyCommand::DoubleClick);  // five minutes off
            m.advance(1000);
            const MeterReadings& r = m.readings();
            ASSERT_GT(r.volts, 0);
            // set1 and set2 are in tenths, hence the division by 10; the factors leave 0.2 % above
            // the set voltage and 0.3 % above the set current for ripple.
            ASSERT_LE(r.volts, r.set1 / 10.0 * 1.002);
            ASSERT_GE(r.amps, 0);
            ASSERT_LE(r.amps, r.set2 / 10.0 * 1.003);
            ASSERT_NEAR(r.watts, r.volts * r.amps, 1e-9);
            ASSERT_GE(r.ampHours, last.ampHours);
            ASSERT_GE(r.wattHours, last.wattHours);
            ASSERT_GE(r.runSeconds, last.runSeconds);
            ASSERT_GT(r.celsius, 20);
            ASSERT_LT(r.celsius, 50);
            if (!r.on) {
                ASSERT_EQ(r.amps, 0);
                ASSERT_EQ(r.runSeconds, last.runSeconds);
            }
            last = r;
        }
        // 7200 s less the 300 s off is 6900 s. The match is exact because the run time stands
        // still while the output is off.
        EXPECT_EQ(last.runSeconds, 2 * 3600 - 300);
        EXPECT_GT(last.ampHours, 0.5);  // hours at an ampere or so
        EXPECT_GT(last.wattHours, 5);
    }
}

TEST(Discharge, TheVoltageFallsAlongTheCurveToTheCutOffWhereTheOutputSwitchesOff) {
    MeterModel m(3, Profile::Discharge);
    ASSERT_TRUE(m.readings().constantCurrent);
    // The load pulls the full battery down by 3 * 0.05 * 1.5 = 0.225 V, so the first reading
    // should be near 12.375 V.
    ASSERT_NEAR(m.readings().volts, 12.6 - 3 * 0.05 * 1.5, 0.05) << "full, under 1.5 A";
    std::vector<double> minutes;  // the voltage at each whole minute while on
    MeterReadings last = m.readings();
    // Stays -1 until the first second found off, then keeps that second; later seconds off must
    // not overwrite it.
    int offAt = -1;
    for (int s = 1; s <= 3 * 3600; ++s) {
        m.advance(1000);
        const MeterReadings& r = m.readings();
        ASSERT_GE(r.ampHours, last.ampHours);
        ASSERT_GE(r.wattHours, last.wattHours);
        ASSERT_GE(r.runSeconds, last.runSeconds);
        if (r.on) {
            ASSERT_NEAR(r.amps, 1.5, 0.0016);
            ASSERT_GT(r.volts, 9.0);
            // Equality with the loop counter also rules out a restart: after any second spent off,
            // the run time would lag behind s.
            ASSERT_EQ(r.runSeconds, s);
            if (s % 60 == 0) minutes.push_back(r.volts);
        } else if (offAt < 0) {
            offAt = s;
            // last still holds the second before the switch-off, since it is only replaced at the
            // end of the loop.
            EXPECT_LT(last.volts, 9.1) << "it switched off near the cut-off";
            EXPECT_GT(r.volts, last.volts) << "without the load the voltage recovers";
        }
        if (!r.on) {
            ASSERT_EQ(r.amps, 0);
            // The second of the switch-off itself is left out, because charge and run time may
            // still grow during part of it.
            if (s > offAt) {
                ASSERT_EQ(r.ampHours, last.ampHours);
                ASSERT_EQ(r.runSeconds, last.runSeconds) << "the clock stopped";
            }
        }
        last = r;
    }
    // About an hour and twelve minutes: 1.8 Ah of the battery's 2 Ah.
    ASSERT_GT(offAt, 65 * 60);
    // At 1.5 A, 1.8 Ah lasts 1.8 / 1.5 = 1.2 h, or 4320 s, which lies between the limits of 3900 s
    // and 4800 s. The lower limit also means at least 65 entries in minutes, enough for the fixed
    // indexes below.
    ASSERT_LT(offAt, 80 * 60);
    // The charge must agree with current times run time: 4320 s at 1.5 A is 1.8 Ah, and at 11.1 V
    // that makes about 20 Wh.
    EXPECT_NEAR(last.ampHours, 1.5 * last.runSeconds / 3600.0, 0.01);
    EXPECT_NEAR(last.wattHours, last.ampHours * 11.1, 1.0) << "about 11 V on average";
    // The shape: falling all along, a fast first drop, a gentle middle, a steep knee.
    for (std::size_t i = 1; i < minutes.size(); ++i) EXPECT_LT(minutes[i], minutes[i - 1] + 0.01) << i;
    // Each of the three drops spans five minutes, so they compare directly. Entry 0 is the reading
    // after one minute, so first runs from minute 1 to minute 6 and middle from minute 31 to
    // minute 36.
    const double first = minutes[0] - minutes[5], middle = minutes[30] - minutes[35];
    const double knee = minutes[minutes.size() - 6] - minutes.back();
    EXPECT_GT(first, middle);
    EXPECT_GT(knee, 3 * middle);
}

// All three meters cover 60 s, in 1, 600 and 60000 steps. They are compared as frame values, the
// resolution a reader of the line gets; the other seed is compared by raw volts, where a
// difference too small for the frame still counts.
TEST(MeterModel, TheSameSeedAndTimeGiveTheSameReadingsWhateverTheSteps) {
    MeterModel once(5), tenths(5), millis(5), other(6);
    once.advance(60'000);
    for (int i = 0; i < 600; ++i) tenths.advance(100);
    for (int i = 0; i < 60'000; ++i) millis.advance(1);
    other.advance(60'000);
    EXPECT_EQ(frameValuesOf(once.readings()), frameValuesOf(tenths.readings()));
    EXPECT_EQ(frameValuesOf(once.readings()), frameValuesOf(millis.readings()));
    EXPECT_NE(once.readings().volts, other.readings().volts);
}

TEST(MeterModel, ReadingsMoveSlowly) {
    MeterModel m(8);
    int bigJumps = 0;
    double changed = 0;
    for (int i = 0; i < 600; ++i) {
        const double before = m.readings().amps;
        m.advance(200);  // one frame at 5 a second
        // Relative to the previous current, which must not be 0: the division would then give
        // infinity or NaN, and NaN counts in neither tally.
        const double step = std::abs(m.readings().amps - before) / before;
        bigJumps += step > 0.05;
        changed += step > 0;
    }
    // 600 steps of 200 ms are 120 s, so about four swaps are expected and 10 leaves a margin.
    EXPECT_LT(bigJumps, 10);  // only when the load is swapped, about every 30 s
    EXPECT_GT(changed, 500);  // but it is alive
}

TEST(Busy, EveryFigureChangesInEveryFrameAndOnlyFramesMoveIt) {
    // m gets both time and frames, again gets frames only; that they agree at the end shows that
    // time has no part in this profile.
    MeterModel m(7, Profile::Busy), again(7, Profile::Busy);
    const char* figures[] = {"volt", "amp", "watt", "fourth", "temp", "ah", "wh", "time"};
    protocol::FieldValues last = frameValuesOf(m.readings());
    MeterReadings before = m.readings();
    for (int frame = 0; frame < 3000; ++frame) {
        m.advance(1000);  // time alone moves nothing
        ASSERT_EQ(frameValuesOf(m.readings()), last);
        m.nextFrame();
        again.nextFrame();
        const protocol::FieldValues now = frameValuesOf(m.readings());
        // Compared as frame fields, so a change must be large enough to survive rounding. For time
        // that means minutes after the first hour: 7325 s and 7326 s both give 122.
        for (const char* f : figures) ASSERT_NE(now.at(f), last.at(f)) << f << " in frame " << frame;
        const MeterReadings& r = m.readings();
        ASSERT_GT(r.ampHours, before.ampHours);
        ASSERT_GT(r.wattHours, before.wattHours);
        ASSERT_NEAR(r.watts, r.volts * r.amps, 1e-9);
        last = now;
        before = r;
    }
    EXPECT_EQ(frameValuesOf(again.readings()), last) << "the same seed, the same frames";
}

struct FaceCase {
    const char* what;
    MeterReadings r;
    protocol::FieldValues fields;              // a subset of the frame's fields
    std::map<std::string, std::string> shown;  // a subset of the face
};

// Starts from default readings and applies one change, so a case states only what it is about.
// Results it does not set up come from the defaults, such as mode 0 in the settings case.
MeterReadings with(auto change) {
    MeterReadings r;
    change(r);
    return r;
}

// A Point field counts the digits before the decimal point once the value is padded with zeros:
// volt 1200 with point 2 is 12.00, and ah 40 with point 1 is 00040, shown as 0.0040. The prefixes
// run opposite ways: ampPrefix 1 is plain amperes and 0 is milliamperes, while wattPrefix 0 is
// plain watts and 1 is kilowatts.
TEST(MeterFace, ReadingsBecomeFieldsAndTexts) {
    // The range has to be chosen after rounding: 0.99996 A is 999.96 mA, which rounds to 1000.0
    // and needs a fifth digit, so it becomes 1.000 A. The time field holds seconds in the first
    // hour, then minutes, and stops at 32767: 4000000 s is 66666 minutes, shown as 546:07. The
    // blink flags also differ in sense, as fourthBlink 0 blinks but colonBlink 1 does.
    const FaceCase cases[] = {
        {"volts and amperes",
         with([](MeterReadings& r) { r.volts = 12.004, r.amps = 1.5, r.watts = 18.006; }),
         {{"volt", 1200},
          {"voltPoint", 2},
          {"amp", 1500},
          {"ampPoint", 1},
          {"ampPrefix", 1},
          {"watt", 1801},
          {"wattPoint", 2},
          {"wattPrefix", 0}},
         {{"volt", "12.00"}, {"amp", "1.500"}, {"ampPrefix", ""}, {"watt", "18.01"}, {"wattPrefix", ""}}},
        {"below an ampere in milliamperes",
         with([](MeterReadings& r) { r.amps = 0.42134; }),
         {{"amp", 4213}, {"ampPoint", 3}, {"ampPrefix", 0}},
         {{"amp", "421.3"}, {"ampPrefix", "M"}}},
        {"what rounds to 1000 mA is 1 A",
         with([](MeterReadings& r) { r.amps = 0.99996; }),
         {{"amp", 1000}, {"ampPoint", 1}, {"ampPrefix", 1}},
         {{"amp", "1.000"}}},
        {"no current reads 0.000 A",
         with([](MeterReadings& r) { r.amps = 0; }),
         {{"amp", 0}, {"ampPoint", 1}, {"ampPrefix", 1}},
         {{"amp", "0.000"}, {"ampPrefix", ""}}},
        {"ten amperes and more",
         with([](MeterReadings& r) { r.amps = 12.5; }),
         {{"amp", 1250}, {"ampPoint", 2}},
         {{"amp", "12.50"}}},
        {"a kilowatt and more",
         with([](MeterReadings& r) { r.watts = 1150; }),
         {{"watt", 1150}, {"wattPoint", 1}, {"wattPrefix", 1}},
         {{"watt", "1.150"}, {"wattPrefix", "K"}}},
        {"counts",
         with([](MeterReadings& r) { r.ampHours = 0.004, r.wattHours = 294.12; }),
         {{"ah", 40}, {"ahPoint", 1}, {"fourth", 4}, {"fourthPoint", 1}, {"wh", 29412}, {"whPoint", 3}},
         {{"ah", "0.0040AH"}, {"fourth", "0.004"}, {"wh", "294.12WH"}}},
        {"counts beyond their digits stay full",
         with([](MeterReadings& r) { r.wattHours = 123456; }),
         {{"wh", 99999}, {"whPoint", 5}},
         {{"wh", "99999WH"}}},
        {"the first hour in minutes and seconds",
         with([](MeterReadings& r) { r.runSeconds = 65; }),
         {{"time", 65}},
         {{"clock", "01:05"}}},
        {"then hours and minutes",
         with([](MeterReadings& r) { r.runSeconds = 2 * 3600 + 2 * 60 + 5; }),
         {{"time", 122}},
         {{"clock", "02:02"}}},
        {"the clock's end",
         with([](MeterReadings& r) { r.runSeconds = 4'000'000; }),
         {{"time", 32767}},
         {{"clock", "546:07"}}},
        {"temperature in tenths", with([](MeterReadings& r) { r.celsius = 25.24; }), {{"temp", 252}}, {}},
        {"below freezing", with([](MeterReadings& r) { r.celsius = -3.5; }), {{"temp", -35}}, {}},
        {"running: the point and the colon blink",
         with([](MeterReadings& r) { r.on = true; }),
         {{"onOff", 1}, {"fourthBlink", 0}, {"colonBlink", 1}},
         {{"onOff", "ON"}}},
        {"off: both steady",
         with([](MeterReadings& r) { r.on = false; }),
         {{"onOff", 0}, {"fourthBlink", 1}, {"colonBlink", 0}},
         {{"onOff", "OF"}}},
        {"modes", with([](MeterReadings& r) { r.constantCurrent = true; }), {{"mode", 1}}, {{"mode", "C.CU"}}},
        {"settings and selection",
         with([](MeterReadings& r) { r.set1 = 1234, r.set2 = 5, r.select = 22; }),
         {{"set1", 1234}, {"set2", 5}, {"select", 22}, {"mode", 0}},
         {{"mode", "C.VO"}}},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fields = frameValuesOf(c.r);
        for (const auto& [name, value] : c.fields) {
            // Checked first because at() throws on a missing name; this way the failure names the
            // field.
            ASSERT_TRUE(fields.count(name)) << name;
            EXPECT_EQ(fields.at(name), value) << name;
        }
        const auto shown = shownTextsOf(c.r);
        for (const auto& [name, text] : c.shown) {
            ASSERT_TRUE(shown.count(name)) << name;
            EXPECT_EQ(shown.at(name), text) << name;
        }
    }
}

TEST(MeterFace, EveryValueFitsItsField) {
    MeterReadings r;
    r.volts = 9999.9, r.amps = 99999, r.watts = 9.9e9, r.ampHours = 1e9, r.wattHours = 1e9;
    // 1LL << 40 seconds is some 18 billion minutes, more than 32 bits hold, so the limit has to
    // apply before the value is narrowed.
    r.runSeconds = 1LL << 40, r.celsius = 999.9, r.set1 = 9999, r.set2 = 9999, r.select = 22;
    // Walks whatever fields frameValuesOf() returns, so a field added there is covered without a
    // change here.
    for (const auto& [name, value] : frameValuesOf(r)) {
        const protocol::Field* f = protocol::findField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(protocol::fits(*f, value)) << name << " = " << value;
    }
}

}  // namespace
}  // namespace pm48::sim
