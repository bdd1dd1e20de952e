// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capacity view: the voltage against the charge (Ah) or energy (Wh)
// since the run began (capacity_curve.h), in a QChart of its own.
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <optional>
#include <vector>

#include "chart/axis_steps.h"
#include "chart/capacity_curve.h"
#include "chart/history.h"

namespace pm48::chart {

class CapacityPlot {
public:
    explicit CapacityPlot(QChart& chart);

    void draw(const History& history, Against against, int columns);
    // The line as drawn, pieces of (charge or energy, voltage).
    std::vector<std::vector<QPointF>> pieces() const;
    summary::Source source() const { return source_; }

private:
    QLineSeries* piece(std::size_t i);

    QChart& chart_;
    QValueAxis* x_;
    QValueAxis* y_;
    std::vector<QLineSeries*> pieces_;
    std::size_t used_ = 0;
    std::optional<ValueAxisRange> xRange_, yRange_;
    std::optional<Against> against_;
    summary::Source source_ = summary::Source::None;
};

}  // namespace pm48::chart
