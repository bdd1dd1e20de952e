// SPDX-License-Identifier: GPL-3.0-or-later
// The reading says what the window shows: each frame of a table, fed in turn
// to a running window, gives a reading whose every value is the number its
// caption shows (the current and power scaled by the prefix the window shows),
// and whose unknown values are captions the frame left as they were. The rows
// run through every point position, the window's own and the others, each
// prefix flag, negative values and the clock's extremes; each row changes
// most fields, so a caption left alone differs from what a wrong drawing
// would show.
//
// Not compared, because there the caption does not show the value faithfully
// and the reading keeps the true one:
// - a figure whose text has more characters than its digits: point placement
//   keeps the first and the last and drops the middle (12345 at point 1 shows
//   1.345, -32768 at point 2 shows -3.68);
// - a negative figure whose text has fewer characters than its digits, and a
//   setting from -0.9 to -0.1: the zeros go in front of the minus sign (-5 at
//   point 3 shows 00-.5, a setting of -5 shows 0-.5).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "fake/fake_serial.h"
#include "platform/scheduler.h"
#include "program/program.h"
#include "protocol/frame.h"
#include "record/readings.h"

namespace {

using namespace pm48;
using protocol::FieldValues;
using record::Reading;
namespace fld = protocol::field;

const std::string kPort = "/dev/fake/com1";

const FieldValues kFrames[] = {
    {{"volt", 123},
     {"voltPoint", 1},
     {"amp", 1500},
     {"ampPoint", 1},
     {"ampPrefix", 1},
     {"watt", 1500},
     {"wattPoint", 3},
     {"wattPrefix", 0},
     {"fourth", 5},
     {"fourthPoint", 3},
     {"fourthBlink", 1},
     {"temp", 252},
     {"ah", 9296},
     {"ahPoint", 1},
     {"wh", 29412},
     {"whPoint", 3},
     {"time", 0},
     {"set1", 0},
     {"set2", 5}},
    // Flags 2: both prefixes stay hidden.
    {{"volt", 124},  {"voltPoint", 2}, {"amp", 1501},     {"ampPoint", 2}, {"ampPrefix", 2},
     {"watt", 1501}, {"wattPoint", 2}, {"wattPrefix", 2}, {"fourth", 0},   {"fourthPoint", 4},
     {"temp", 5},    {"ah", 9297},     {"ahPoint", 2},    {"wh", 29413},   {"whPoint", 1},
     {"time", 59},   {"onOff", 1},     {"mode", 1},       {"set1", 125},   {"set2", 1234}},
    {{"volt", 125},    {"voltPoint", 3},  {"amp", 1502},    {"ampPoint", 3},    {"ampPrefix", 0},   {"watt", 1502},
     {"wattPoint", 1}, {"wattPrefix", 1}, {"fourth", 1234}, {"fourthPoint", 1}, {"fourthBlink", 2}, {"temp", 0},
     {"ah", 9298},     {"ahPoint", 3},    {"wh", 29414},    {"whPoint", 2},     {"time", 60},       {"onOff", 2},
     {"mode", 255},    {"set1", 9999},    {"set2", 10000}},
    // Flags -1: both prefixes stay shown.
    {{"volt", 126},
     {"voltPoint", 4},
     {"amp", 1503},
     {"ampPoint", 4},
     {"ampPrefix", -1},
     {"watt", 1503},
     {"wattPoint", 4},
     {"wattPrefix", -1},
     {"fourth", 761},
     {"fourthPoint", 0},
     {"fourthBlink", 1},
     {"temp", 9999},
     {"ah", 9299},
     {"ahPoint", 4},
     {"wh", 29415},
     {"whPoint", 4},
     {"time", 605},
     {"set1", -999},
     {"set2", -99}},
    {{"volt", 127},
     {"voltPoint", 5},
     {"amp", -999},
     {"ampPoint", 1},
     {"ampPrefix", 256},
     {"watt", -999},
     {"wattPoint", 1},
     {"wattPrefix", 0},
     {"fourth", 12},
     {"fourthPoint", 5},
     {"temp", 10000},
     {"ah", 9300},
     {"ahPoint", 5},
     {"wh", 29416},
     {"whPoint", 5},
     {"time", 3599},
     {"set1", -1000},
     {"set2", -10}},
    {{"volt", 128},
     {"voltPoint", 0},
     {"amp", 0},
     {"ampPoint", 1},
     {"ampPrefix", 1},
     {"watt", 0},
     {"wattPoint", 4},
     {"wattPrefix", 1},
     {"fourth", -123},
     {"fourthPoint", 2},
     {"temp", 32767},
     {"ah", 9301},
     {"ahPoint", 6},
     {"wh", 29417},
     {"whPoint", 0},
     {"time", 6000},
     {"onOff", 1},
     {"set1", 32767},
     {"set2", -32768}},
    {{"volt", 129},
     {"voltPoint", -1},
     {"amp", 9999},
     {"ampPoint", 4},
     {"ampPrefix", 0},
     {"watt", 9999},
     {"wattPoint", 3},
     {"wattPrefix", 0},
     {"fourth", 9999},
     {"fourthPoint", 4},
     {"temp", -5},
     {"ah", 9302},
     {"ahPoint", 0},
     {"wh", 29418},
     {"whPoint", -1},
     {"time", 32767},
     {"mode", 1},
     {"set1", -5},
     {"set2", 0}},
    {{"volt", -32768},
     {"voltPoint", 32767},
     {"amp", 1},
     {"ampPoint", 1},
     {"watt", 1},
     {"wattPoint", 4},
     {"wattPrefix", 1},
     {"fourth", 1},
     {"fourthPoint", -32768},
     {"temp", -100},
     {"ah", 9303},
     {"ahPoint", -32768},
     {"wh", 29419},
     {"whPoint", 32767},
     {"time", -1},
     {"set1", 5},
     {"set2", 99}},
    {{"volt", -123},
     {"voltPoint", 3},
     {"amp", -123},
     {"ampPoint", 1},
     {"ampPrefix", 1},
     {"watt", -123},
     {"wattPoint", 4},
     {"fourth", 0},
     {"fourthPoint", 1},
     {"temp", -105},
     {"ah", -1234},
     {"ahPoint", 2},
     {"wh", -1},
     {"whPoint", 5},
     {"time", -59},
     {"set1", -99},
     {"set2", 9}},
    {{"volt", -5},
     {"voltPoint", 3},
     {"amp", 32767},
     {"ampPoint", 2},
     {"watt", 12345},
     {"wattPoint", 1},
     {"fourth", -5},
     {"fourthPoint", 3},
     {"temp", -32768},
     {"ah", 65536},
     {"ahPoint", 5},
     {"wh", 2147483647},
     {"whPoint", 1},
     {"time", -32768},
     {"set1", -1},
     {"set2", 1}},
    {{"volt", 12345},
     {"voltPoint", 1},
     {"amp", -32768},
     {"ampPoint", 2},
     {"watt", 32767},
     {"wattPoint", 4},
     {"wattPrefix", 1},
     {"fourth", 32767},
     {"fourthPoint", 2},
     {"temp", 1},
     {"ah", -2147483647 - 1},
     {"ahPoint", 1},
     {"wh", 99999},
     {"whPoint", 3},
     {"time", -60},
     {"set1", 10},
     {"set2", 100}},
    {{"volt", 1234},
     {"voltPoint", 4},
     {"amp", 1234},
     {"ampPoint", 1},
     {"ampPrefix", 0},
     {"watt", 1234},
     {"wattPoint", 2},
     {"wattPrefix", 0},
     {"fourth", 5},
     {"fourthPoint", 4},
     {"temp", 100},
     {"ah", 0},
     {"ahPoint", 5},
     {"wh", 0},
     {"whPoint", 1},
     {"time", 3600},
     {"set1", 1000},
     {"set2", 999}},
    // All zeros: every point position 0, every figure left as it was.
    {},
};

// A figure: its caption, the field of its value, its digits, what follows the
// digits, its reading, and the prefix that scales the caption when shown.
struct Figure {
    const char* name;
    Label Form1::*label;
    const protocol::Field* value;
    int digits;
    std::string_view unit;
    std::optional<double> Reading::*reading;
    Label Form1::*prefix = nullptr;
    double prefixScale = 1;
};

const Figure kFigures[] = {
    {"voltage", &Form1::Label8, &fld::volt, 4, "", &Reading::voltage_V},
    {"current", &Form1::Label10, &fld::amp, 4, "", &Reading::current_A, &Form1::Label25, 1e-3},
    {"power", &Form1::Label12, &fld::watt, 4, "", &Reading::power_W, &Form1::Label26, 1e3},
    {"fourth", &Form1::Label14, &fld::fourth, 4, "", &Reading::fourth},
    {"charge", &Form1::Label18, &fld::ah, 5, "AH", &Reading::charge_Ah},
    {"energy", &Form1::Label19, &fld::wh, 5, "WH", &Reading::energy_Wh},
};

bool figureFaithful(std::int32_t value, int digits) {
    const auto length = static_cast<int>(std::to_string(value).size());
    return length == digits || (length < digits && value >= 0);
}

bool settingFaithful(std::int32_t tenths) { return tenths >= 0 || tenths <= -10; }

// The whole text as a decimal number; nothing for any other text.
template <typename T>
std::optional<T> number(std::string_view text) {
    T v{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// One value of the readout against the reading: an unknown reading leaves
// the caption as it was before the frame; a known one is the number the
// caption shows, in front of its unit, times the scale.
void expectAgreement(const std::string& what, const std::string& before, const std::string& caption,
                     std::string_view unit, std::optional<double> reading, bool faithful, double scale = 1) {
    SCOPED_TRACE(what + " shown as \"" + caption + "\"");
    if (!reading) {
        EXPECT_EQ(caption, before) << "unknown in the reading, yet drawn";
        return;
    }
    if (!faithful) return;
    ASSERT_TRUE(caption.ends_with(unit));
    const auto shown = number<double>(std::string_view(caption).substr(0, caption.size() - unit.size()));
    ASSERT_TRUE(shown) << "the caption is not a number";
    EXPECT_NEAR(*reading, *shown * scale, 1e-12 * std::max(1.0, std::abs(*reading)));
}

std::string settingCaption(const Form1& f, int which) {
    if (which == 1)
        return f.Label32.caption() + f.Label23.caption() + f.Label29.caption() + f.Label30.caption() +
               f.Label31.caption();
    return f.Label24.caption() + f.Label33.caption() + f.Label34.caption() + f.Label35.caption() + f.Label36.caption();
}

std::string described(const FieldValues& fields) {
    std::string out;
    for (const auto& [name, value] : fields) out += name + "=" + std::to_string(value) + " ";
    return out.empty() ? "(all zeros)" : out;
}

TEST(ReadingAgreesWithWindow, onEveryFrameOfTheTableWhereTheCaptionShowsTheValue) {
    Scheduler scheduler;
    FakeSerial serial{[&scheduler] { return scheduler.now(); }};
    Program program{scheduler, serial, PortMap({kPort})};
    serial.addDevice(kPort);
    program.load();
    scheduler.advance(2000);  // the port search opens COM1
    record::Readings readings(program);
    int count = 0;
    auto sub = readings.reading.subscribe([&count](const Reading&) { ++count; });
    const Form1& form = program.form;

    for (const FieldValues& fields : kFrames) {
        SCOPED_TRACE(described(fields));
        const protocol::FrameBody body = protocol::buildBody(fields);
        std::vector<std::string> before;
        for (const Figure& fig : kFigures) before.push_back((form.*fig.label).caption());
        const std::string temperatureBefore = form.Label17.caption();
        const std::string settingsBefore[] = {settingCaption(form, 1), settingCaption(form, 2)};

        const protocol::LineFrame line = protocol::toLine(body);
        serial.deliver(kPort, {line.begin(), line.end()});
        ASSERT_EQ(count, &fields - kFrames + 1) << "no reading for this frame";
        const Reading& r = *readings.latest();

        for (std::size_t i = 0; i < std::size(kFigures); ++i) {
            const Figure& fig = kFigures[i];
            const double scale = fig.prefix && (form.*fig.prefix).visible() ? fig.prefixScale : 1;
            expectAgreement(fig.name, before[i], (form.*fig.label).caption(), fig.unit, r.*fig.reading,
                            figureFaithful(protocol::read(body, *fig.value), fig.digits), scale);
        }
        expectAgreement("temperature", temperatureBefore, form.Label17.caption(), "℃", r.temperature_C, true);
        expectAgreement("setting 1", settingsBefore[0], settingCaption(form, 1), "", r.setting1,
                        settingFaithful(protocol::read(body, fld::set1)));
        expectAgreement("setting 2", settingsBefore[1], settingCaption(form, 2), "", r.setting2,
                        settingFaithful(protocol::read(body, fld::set2)));

        // The clock is shown whole: its two parts give back the count.
        EXPECT_EQ(r.clock, form.Label20.caption() + ":" + form.Label28.caption());
        const auto sixties = number<int>(form.Label20.caption()), rest = number<int>(form.Label28.caption());
        ASSERT_TRUE(sixties && rest) << form.Label20.caption() << ":" << form.Label28.caption();
        EXPECT_EQ(*sixties * 60 + *rest, r.clock_count);
        EXPECT_EQ(r.clock_count, protocol::read(body, fld::time));

        EXPECT_EQ(r.output, form.Label21.caption() == "ON" ? "on" : "off");
        EXPECT_EQ(r.mode, form.Label22.caption() == "C.CU" ? "CC" : "CV");
    }
}

}  // namespace
