// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_face.h"

#include <algorithm>
#include <cmath>

#include "display_digits.h"

namespace pm48::sim {

namespace {

// Turns readings into what the face shows, once as numbers for the frame and once as texts. Both
// go through faceOf, which picks the digits, the point, the prefixes and the clock's unit, so the
// frame and the texts agree for the same readings.
struct Face {
    Figure volt, amp, watt, fourth, ah, wh;
    bool milliamps = false;
    bool kilowatts = false;
    // Seconds in the first hour, whole minutes after it; either way the texts split it by 60.
    std::int64_t clock = 0;
};

// A value too large for the figure shows as all nines without a point, 9999 at width 4.
Figure fitOrFull(double value, int width) {
    if (auto f = fitFigure(value, width)) return *f;
    return Figure{static_cast<std::int64_t>(std::pow(10.0, width)) - 1, width};
}

Face faceOf(const MeterReadings& r) {
    Face f;
    f.volt = fitOrFull(r.volts, 4);
    // No current at all reads 0.000 A; anything that rounds to 1000 mA reads 1.000 A.
    const auto milli = fitFigure(r.amps * 1000, 4);
    // 0.9996 A is 999.6 mA and stays in milliamperes. 0.99996 A rounds to 1000 mA, which needs all
    // four places before the point, so it goes over to amperes as 1.000.
    f.milliamps = r.amps > 0 && milli && milli->point < 4;
    f.amp = f.milliamps ? *milli : fitOrFull(r.amps, 4);
    f.kilowatts = r.watts >= 1000;
    f.watt = f.kilowatts ? fitOrFull(r.watts / 1000, 4) : fitOrFull(r.watts, 4);
    // The same charge as ah with one digit fewer: 12.3456 shows as 12.35 here and as 12.346 there.
    f.fourth = fitOrFull(r.ampHours, 4);
    f.ah = fitOrFull(r.ampHours, 5);
    f.wh = fitOrFull(r.wattHours, 5);
    // Minutes and seconds for the first hour, then hours and minutes.
    f.clock = r.runSeconds < 3600 ? r.runSeconds : std::min<std::int64_t>(r.runSeconds / 60, 32767);
    return f;
}

}  // namespace

// Digits and point travel apart: 12 V is volt 1200 with voltPoint 2.
protocol::FieldValues frameValuesOf(const MeterReadings& r) {
    const Face f = faceOf(r);
    return {
        {"volt", f.volt.digits},
        {"voltPoint", f.volt.point},
        {"amp", f.amp.digits},
        {"ampPoint", f.amp.point},
        {"ampPrefix", f.milliamps ? 0 : 1},
        {"watt", f.watt.digits},
        {"wattPoint", f.watt.point},
        {"wattPrefix", f.kilowatts ? 1 : 0},
        {"fourth", f.fourth.digits},
        {"fourthPoint", f.fourth.point},
        {"fourthBlink", r.on ? 0 : 1},  // the point blinks while the count runs
        {"temp", std::llround(r.celsius * 10)},
        {"ah", f.ah.digits},
        {"ahPoint", f.ah.point},
        {"wh", f.wh.digits},
        {"whPoint", f.wh.point},
        {"time", f.clock},
        {"colonBlink", r.on ? 1 : 0},
        {"onOff", r.on ? 1 : 0},
        {"mode", r.constantCurrent ? 1 : 0},
        {"set1", r.set1},
        {"set2", r.set2},
        {"select", r.select},
    };
}

std::map<std::string, std::string> shownTextsOf(const MeterReadings& r) {
    const Face f = faceOf(r);
    // Pads to two digits but cuts nothing off: the clock's cap of 32767 minutes reads 546:07.
    auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return {
        {"volt", figureText(f.volt, 4)},
        {"amp", figureText(f.amp, 4)},
        {"ampPrefix", f.milliamps ? "M" : ""},
        {"watt", figureText(f.watt, 4)},
        {"wattPrefix", f.kilowatts ? "K" : ""},
        {"fourth", figureText(f.fourth, 4)},
        {"ah", figureText(f.ah, 5) + "AH"},
        {"wh", figureText(f.wh, 5) + "WH"},
        {"clock", two(f.clock / 60) + ":" + two(f.clock % 60)},
        {"onOff", r.on ? "ON" : "OF"},
        {"mode", r.constantCurrent ? "C.CU" : "C.VO"},
    };
}

}  // namespace pm48::sim
