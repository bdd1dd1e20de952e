// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capacity curve of a battery test: the voltage against the charge (Ah)
// or the energy (Wh) that has flowed since the run began, reduced to at most
// four points a pixel column as the time chart is (reduction.h). The charge
// is the meter's counter where it ran over the whole run (its increases,
// resets counted from zero), else the integral of the current (the power for
// the energy), as the run's summary decides (summary/run_summary.h).
#include <vector>

#include "chart/history.h"
#include "chart/reduction.h"
#include "summary/run_summary.h"

namespace pm48::chart {

enum class Against { Charge, Energy };

struct CapacityCurve {
    std::vector<PlotPoint> points;  // t: the charge or energy; NaN v: the line breaks
    double extent = 0;              // the largest charge or energy reached
    summary::Source source = summary::Source::None;
};

CapacityCurve capacityCurve(const History& history, Against against, int columns);

}  // namespace pm48::chart
