// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary/run_summary.h"

#include <algorithm>
#include <cmath>

namespace pm48::summary {

namespace {

// The last digit of a counter near value: five digits, d.dddd at the finest.
double counterDigit(double value) {
    const double a = std::abs(value);
    // Below 1 the logarithm is not taken, so a counter at 0 is no special case. For 12.5 the floor
    // of the logarithm is 1, and 10 to the power 1 - 4 gives 0.001.
    return a < 1 ? 1e-4 : std::max(1e-4, std::pow(10.0, std::floor(std::log10(a)) - 4));
}

bool known(double v) { return !std::isnan(v); }

}  // namespace

void SummaryBuilder::Tally::add(double dtHours, double rateBefore, double rate, double value, bool joined) {
    const bool integrable = joined && known(rateBefore) && known(rate);
    // A trapezoid: 1 A and then 2 A over 0.1 h give 0.15 Ah. Without both rates, or after a break,
    // the step is 0.
    const double step = integrable ? (rateBefore + rate) / 2 * dtHours : 0;
    if (!known(value)) {
        closeStretch();
        if (integrable) {
            integrated_ += step;
            byIntegral_ = true;
        }
        return;
    }
    if (!open_) {
        // The counter is known from here: what came before it is the integral's.
        if (integrable) {
            integrated_ += step;
            byIntegral_ = true;
        }
        open_ = true;
        from_ = last_ = value;
        stretchIntegral_ = 0;
        return;
    }
    if (value < last_) {
        closeStretch();  // reset: the meter counts from zero again
        open_ = true;
        from_ = 0;
    }
    last_ = value;
    stretchIntegral_ += step;
}

void SummaryBuilder::Tally::closeStretch() {
    if (!open_) return;
    open_ = false;
    const double increase = last_ - from_;
    // A counter that stood still at 0.5 has a last digit of 0.0001. An integral of up to 0.0002 is
    // then taken as too little to show, and the meter's zero increase stands; above that the
    // integral counts.
    if (increase > 0 || stretchIntegral_ <= 2 * counterDigit(last_)) {
        meter_ += increase;
        byMeter_ = true;
    } else {
        integrated_ += stretchIntegral_;
        byIntegral_ = true;
    }
}

// Closes the open stretch on a copy, so a summary can be asked for in mid-run and the real stretch
// goes on with the next reading.
Amount SummaryBuilder::Tally::amount() const {
    Tally t = *this;
    t.closeStretch();
    Amount a{t.meter_ + t.integrated_, Source::None};
    if (t.byMeter_ && t.byIntegral_)
        a.source = Source::Mixed;
    else if (t.byMeter_)
        a.source = Source::Meter;
    else if (t.byIntegral_)
        a.source = Source::Integrated;
    return a;
}

void SummaryBuilder::add(const Sample& x) {
    const bool joined = any_ && !x.breakBefore;
    // Time that runs backwards counts as no time, so it cannot take anything off the integrals.
    const double dt = any_ ? std::max(0.0, x.t - last_.t) : 0;
    if (!any_) s_.start = x.t;
    s_.end = std::max(s_.end, x.t);
    ++s_.readings;
    if (joined) s_.covered += dt;

    if (known(x.voltage)) {
        if (!s_.voltageFirst) s_.voltageFirst = x.voltage;
        s_.voltageLast = x.voltage;
        s_.voltageMin = std::min(s_.voltageMin.value_or(x.voltage), x.voltage);
        s_.voltageMax = std::max(s_.voltageMax.value_or(x.voltage), x.voltage);
    }
    const auto mean = [&](double before, double now, double& integral, double& seconds, double& sum, int& n) {
        if (!known(now)) return;
        // The plain sum is kept also for readings with no usable neighbour, because result falls
        // back on it when no time was covered.
        sum += now;
        ++n;
        if (!joined || !known(before)) return;
        integral += (before + now) / 2 * dt;
        seconds += dt;
    };
    mean(last_.current, x.current, currentIntegral_, currentSeconds_, currentSum_, currentCount_);
    mean(last_.power, x.power, powerIntegral_, powerSeconds_, powerSum_, powerCount_);
    // Seconds become hours here, so that amperes add up to Ah and watts to Wh.
    charge_.add(dt / 3600, last_.current, x.current, x.charge, joined);
    energy_.add(dt / 3600, last_.power, x.power, x.energy, joined);

    if (x.outputOn) {
        // A reading that does not know the output leaves lastOutput_ alone. On, unknown, off is
        // therefore still a switch-off, timed at the reading that says off.
        if (lastOutput_ && *lastOutput_ && !*x.outputOn && !s_.outputOff) s_.outputOff = x.t;
        lastOutput_ = x.outputOn;
    }
    // Must come last: the steps above compare x with the reading before it.
    last_ = x;
    any_ = true;
}

RunSummary SummaryBuilder::result() const {
    RunSummary r = s_;
    // Over the time between readings; one reading alone is its own mean.
    if (currentSeconds_ > 0)
        r.meanCurrent = currentIntegral_ / currentSeconds_;
    else if (currentCount_ > 0)
        r.meanCurrent = currentSum_ / currentCount_;
    if (powerSeconds_ > 0)
        r.meanPower = powerIntegral_ / powerSeconds_;
    else if (powerCount_ > 0)
        r.meanPower = powerSum_ / powerCount_;
    r.charge = charge_.amount();
    r.energy = energy_.amount();
    return r;
}

}  // namespace pm48::summary
