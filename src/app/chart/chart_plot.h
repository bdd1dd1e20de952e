// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing of a History in a QChart: one line for each figure on a shared
// time axis, each with its own value axis and unit. A line is drawn as one
// QLineSeries a piece, so a gap is a gap (Qt Charts draws no break inside a
// series), and a piece is cut into chunks of columns (reduction.h), so that
// a new reading redraws only the newest chunk; only a figure's first piece is
// in the legend. Each figure's value axis fits what is drawn of it, on round numbers
// (axis_steps.h).
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/axis_steps.h"
#include "chart/channel.h"
#include "chart/history.h"

namespace pm48::chart {

class ChartPlot {
public:
    explicit ChartPlot(QChart& chart);

    void setShown(Channel c, bool shown);
    bool shown(Channel c) const { return lines_[index(c)].shown; }
    // Draws history from t0 to t1 (seconds) on columns pixel columns; the
    // time axis shows originUnixMs + t with timeTicks ticks.
    void draw(const History& history, double t0, double t1, int columns, std::int64_t originUnixMs, int timeTicks = 7);

    // The pieces of a figure's line as drawn, chunks joined: (history seconds, value).
    std::vector<std::vector<QPointF>> pieces(Channel c) const;
    QLineSeries* legendSeries(Channel c) const { return lines_[index(c)].pieces.front(); }
    QDateTimeAxis& timeAxis() { return *time_; }
    static QString name(Channel c);
    static QColor colour(Channel c);

private:
    struct Line {
        std::vector<QLineSeries*> pieces;  // at least one; the first is in the legend
        QValueAxis* axis = nullptr;
        std::optional<ValueAxisRange> range;  // the axis's
        bool shown = false;
        std::size_t used = 0;  // pieces holding points now
    };
    QLineSeries* piece(Channel c, std::size_t i);

    QChart& chart_;
    QDateTimeAxis* time_;
    std::array<Line, kChannelCount> lines_;
    std::int64_t origin_ = 0;
};

}  // namespace pm48::chart
