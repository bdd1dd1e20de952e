// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter_model.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "display_digits.h"
#include "meter_face.h"

namespace pm48::sim {

int nextSelection(int code) {
    const auto* end = std::end(kSelectionCycle);
    const auto* at = std::find(std::begin(kSelectionCycle), end, code);
    if (at == end || at + 1 == end) return kSelectionCycle[0];
    return *(at + 1);
}

MeterModel::MeterModel(std::uint32_t seed, Profile profile) : profile_(profile), random_(seed) {
    if (profile_ == Profile::Discharge) {
        r_.constantCurrent = true;
        r_.set1 = 90;  // cut-off, 3.0 V a cell
        r_.set2 = 15;  // 1.5 A
    }
    step();  // readings from the start; the counts and the clock begin at 0
    r_.ampHours = r_.wattHours = 0;
    runMs_ = r_.runSeconds = 0;
    battery_ = Battery{};
}

void MeterModel::advance(std::int64_t ms) {
    if (profile_ == Profile::Busy) return;
    pendingMs_ += ms;
    for (; pendingMs_ >= kStepMs; pendingMs_ -= kStepMs) step();
}

void MeterModel::nextFrame() {
    if (profile_ == Profile::Busy) stepBusy();
}

void MeterModel::press(KeyCommand command) {
    switch (command) {
    case KeyCommand::Click:
        r_.select = nextSelection(r_.select);
        break;
    case KeyCommand::LongPress:
        r_.select = 0;
        break;
    case KeyCommand::DoubleClick:
        r_.on = !r_.on;
        break;
    }
}

void MeterModel::step() {
    switch (profile_) {
    case Profile::Supply:
        stepSupply();
        break;
    case Profile::Discharge:
        stepDischarge();
        break;
    case Profile::Busy:
        break;  // moved by frames, not by time
    }
}

void MeterModel::stepBusy() {
    // New figures drawn until each one the face shows differs from the last
    // frame's; the counts grow by a few of their last digits.
    const protocol::FieldValues before = frameValuesOf(r_);
    auto lastDigit = [](double value, int width) {
        const int point = fitFigure(value, width).value_or(Figure{}).point;
        return std::pow(10.0, point - width);
    };
    auto differs = [&](const protocol::FieldValues& now, const char* field) {
        return now.at(field) != before.at(field);
    };
    r_.ampHours += random_.between(1, 9) * lastDigit(r_.ampHours, 4);  // the fourth figure's, coarser than the count's
    r_.wattHours += random_.between(1, 9) * lastDigit(r_.wattHours, 5);
    r_.runSeconds += 1;
    for (int tries = 0; tries < 100; ++tries) {
        r_.volts = random_.between(1000, 2999) / 100.0;
        r_.amps = r_.on ? random_.between(1000, 4999) / 1000.0 : 0;
        r_.watts = r_.volts * r_.amps;
        r_.celsius = random_.between(200, 900) / 10.0;
        const protocol::FieldValues now = frameValuesOf(r_);
        if (differs(now, "volt") && (differs(now, "amp") || !r_.on) && (differs(now, "watt") || !r_.on) &&
            differs(now, "temp"))
            break;
    }
}

void MeterModel::stepDischarge() {
    const double hours = kStepMs / 3'600'000.0;
    double i = 0;
    if (r_.on) {
        i = r_.set2 / 10.0 * (1 + 0.001 * random_.wobble());
        battery_.discharge(i, hours);
    }
    double v = battery_.volts(i);
    if (r_.on && v <= r_.set1 / 10.0) {
        // The cut-off: the load lets go and the battery recovers a little.
        r_.on = false;
        i = 0;
        v = battery_.volts(0);
    }
    r_.volts = std::max(0.0, v * (1 + 0.0002 * random_.wobble()));
    r_.amps = i;
    r_.watts = r_.volts * r_.amps;
    r_.ampHours += r_.amps * hours;
    r_.wattHours += r_.watts * hours;
    if (r_.on) runMs_ += kStepMs;
    r_.runSeconds = runMs_ / 1000;
    // The load warms with the power it takes, towards 25 degrees plus one a watt.
    const double target = 25 + r_.watts;
    r_.celsius += (target - r_.celsius) * (kStepMs / 120'000.0) + 0.01 * random_.wobble();
}

void MeterModel::stepSupply() {
    // The load wanders, and now and then something else is plugged in.
    loadOhms_ = std::clamp(loadOhms_ * (1 + 0.004 * random_.wobble()), 2.0, 30.0);
    if (random_.oneIn(300)) loadOhms_ = random_.between(3, 20);

    const double setVolts = r_.set1 / 10.0;
    const double setAmps = r_.set2 / 10.0;
    double v = setVolts, i = 0;
    if (r_.on) {
        i = r_.constantCurrent ? setAmps : setVolts / loadOhms_;
        if (i > setAmps) i = setAmps;
        if (i * loadOhms_ > setVolts) i = setVolts / loadOhms_;
        v = i * loadOhms_;
        i *= 1 + 0.002 * random_.wobble();
    }
    r_.volts = std::max(0.0, v * (1 + 0.001 * random_.wobble()));
    r_.amps = std::max(0.0, i);
    r_.watts = r_.volts * r_.amps;

    const double hours = kStepMs / 3'600'000.0;
    r_.ampHours += r_.amps * hours;
    r_.wattHours += r_.watts * hours;
    if (r_.on) runMs_ += kStepMs;
    r_.runSeconds = runMs_ / 1000;

    // Warms towards 25 degrees plus half a degree a watt, within a minute or so.
    const double target = 25 + 0.5 * r_.watts;
    r_.celsius += (target - r_.celsius) * (kStepMs / 60'000.0) + 0.01 * random_.wobble();
    r_.celsius = std::clamp(r_.celsius, -50.0, 999.9);
}

}  // namespace pm48::sim
