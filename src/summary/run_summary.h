// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The summary of a run of readings, as the owner of a battery test asks for
// it: how long, from which voltage to which, the mean current and power,
// and the charge and energy over it, with the moment the output switched off.
//
// Charge and energy come from the meter's own counters where they run, and
// are integrated from the current and the power (trapezoids between
// readings) where they do not. A counter runs over a stretch of readings in
// which it is known throughout, from one reset to the next: there its
// increase counts, also across a gap in the readings, when the meter went on
// counting while nothing reached us. It does not run where it stays put while
// more than two of its last digits' worth flowed by the integral: then the
// integral counts, which knows nothing of a gap. A counter that falls starts
// again from zero (the meter's counters were reset).
#include <cstdint>
#include <optional>

namespace pm48::summary {

// One reading; NaN: not known.
struct Sample {
    double t;  // seconds, never decreasing
    double voltage, current, power, charge, energy;
    std::optional<bool> outputOn;
    bool breakBefore = false;  // nothing known between this and the sample before
};

enum class Source { None, Meter, Integrated, Mixed };

struct Amount {
    double value = 0;
    Source source = Source::None;
};

struct RunSummary {
    std::uint64_t readings = 0;
    double start = 0, end = 0;  // the first and last reading's time
    double covered = 0;         // of that, the time between readings, gaps left out
    std::optional<double> voltageFirst, voltageLast, voltageMin, voltageMax;
    std::optional<double> meanCurrent, meanPower;  // over the time covered
    Amount charge, energy;                         // Ah and Wh
    std::optional<double> outputOff;               // the first switch from on to off
    double duration() const { return end - start; }
};

class SummaryBuilder {
public:
    void add(const Sample& s);
    // The summary of what was added so far.
    RunSummary result() const;

private:
    // A counter and the integral of its figure.
    class Tally {
    public:
        // value: the counter (NaN unknown); rate: the figure it counts, per hour.
        void add(double dtHours, double rateBefore, double rate, double value, bool joined);
        Amount amount() const;

    private:
        void closeStretch();
        bool open_ = false;
        double from_ = 0, last_ = 0;  // the open stretch's first and last counter value
        double stretchIntegral_ = 0;  // integrated while it was open
        double meter_ = 0, integrated_ = 0;
        bool byMeter_ = false, byIntegral_ = false;
    };

    RunSummary s_;
    Sample last_{};
    Tally charge_, energy_;
    double currentSeconds_ = 0, powerSeconds_ = 0;  // time the means are over
    double currentIntegral_ = 0, powerIntegral_ = 0;
    double currentSum_ = 0, powerSum_ = 0;  // for a mean of readings without time between them
    int currentCount_ = 0, powerCount_ = 0;
    std::optional<bool> lastOutput_;
    bool any_ = false;
};

}  // namespace pm48::summary
