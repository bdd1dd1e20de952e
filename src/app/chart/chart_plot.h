// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing of a History in a QChart: one line for each figure shown, on a
// shared time axis, either each in a lane of its own, stacked (lanes.h), or
// all over the whole plot, each with its own value axis and unit. A line is
// drawn as one QLineSeries a piece, so a gap is a gap (Qt Charts draws no
// break inside a series), and a piece is cut into chunks of columns
// (reduction.h), so that a new reading redraws only the newest chunk; only a
// figure's first piece is in the legend. Each figure's range fits what is
// drawn of it, on round numbers (axis_steps.h). In lanes every value axis is
// hidden, its range set so that the figure falls in its lane, and the lanes'
// scales are drawn here. The time axis has its ticks on round steps of the
// clock or of the time since the run began (time_ticks.h), and the moments
// the output switched off are marked.
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/axis_steps.h"
#include "chart/channel.h"
#include "chart/history.h"
#include "chart/lanes.h"

class QGraphicsLineItem;
class QGraphicsSimpleTextItem;

namespace pm48::chart {

// How the time axis reads.
struct TimeScale {
    bool elapsed = false;  // the time since the run began, else the clock
    double runStart = 0;   // history seconds at which the run began
    double utcOffset = 0;  // of the local clock, seconds, for ticks on round clock times
};

class ChartPlot {
public:
    explicit ChartPlot(QChart& chart);
    ~ChartPlot();
    ChartPlot(const ChartPlot&) = delete;
    ChartPlot& operator=(const ChartPlot&) = delete;

    void setShown(Channel c, bool shown);
    bool shown(Channel c) const { return lines_[index(c)].shown; }
    // Lanes (the default) or every figure over the whole plot.
    void setLanes(bool on);
    bool lanes() const { return lanes_; }
    // Draws history from t0 to t1 (seconds) on columns pixel columns; the
    // time axis shows originUnixMs + t.
    void draw(const History& history, double t0, double t1, int columns, std::int64_t originUnixMs,
              const TimeScale& scale = {});

    // The pieces of a figure's line as drawn, chunks joined: (history seconds, value).
    std::vector<std::vector<QPointF>> pieces(Channel c) const;
    QLineSeries* legendSeries(Channel c) const { return lines_[index(c)].pieces.front(); }
    // The time axis's ticks as drawn: history seconds and labels.
    const std::vector<double>& timeTicks() const { return tickTimes_; }
    QStringList timeLabels() const;
    // A shown figure's lane in the chart's coordinates; empty when the
    // figures are not in lanes or this one is not shown.
    QRectF laneRect(Channel c) const;
    // The labels of a lane's scale, top to bottom.
    QStringList laneLabels(Channel c) const;
    // The output-off marks drawn, in history seconds.
    const std::vector<double>& offMarks() const { return offMarks_; }

    static QString name(Channel c);
    static QColor colour(Channel c);

private:
    struct Line {
        std::vector<QLineSeries*> pieces;  // at least one; the first is in the legend
        QValueAxis* axis = nullptr;
        std::optional<ValueAxisRange> range;  // the figure's, fitted to what is drawn
        bool shown = false;
        std::size_t used = 0;  // pieces holding points now
        std::size_t lane = 0;  // its place among the lanes, from the top
        // Its lane's scale: labels, grid lines and the unit.
        std::vector<QGraphicsSimpleTextItem*> labels;
        std::vector<QGraphicsLineItem*> grid;
        QGraphicsSimpleTextItem* unit = nullptr;
    };
    QLineSeries* piece(Channel c, std::size_t i);
    void drawTimeAxis(double t0, double t1, int columns, std::int64_t originUnixMs, const TimeScale& scale);
    void setAxisRange(Line& line, std::size_t lanes);
    void placeLanes();
    QMargins laneMargins(qreal widestLabel) const;
    void placeOffMarks();
    std::size_t laneCount() const;

    QChart& chart_;
    QCategoryAxis* time_;
    std::array<Line, kChannelCount> lines_;
    std::vector<QGraphicsLineItem*> separators_;
    std::vector<QGraphicsLineItem*> offLines_;
    std::vector<QGraphicsSimpleTextItem*> offTexts_;
    QMargins defaultMargins_;
    bool lanes_ = true;
    std::int64_t origin_ = 0;
    double t0_ = 0, t1_ = 0;
    std::vector<double> tickTimes_;
    QString tickFormat_;
    std::vector<double> offMarks_;
};

}  // namespace pm48::chart
