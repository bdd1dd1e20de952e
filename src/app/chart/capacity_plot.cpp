// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/capacity_plot.h"

#include <QCoreApplication>
#include <QPen>
#include <cmath>

#include "app/chart/chart_plot.h"

namespace pm48::chart {

namespace {

// Draws voltage against charge or energy into a chart passed in by reference. draw takes the
// points from capacityCurve, cuts them into runs, puts each run into a line series from a growing
// pool, and sets an axis only when its range changes. The pool, the last ranges and the last
// Against stay between calls, and pieces reads back the series the last draw filled.
void setRange(QValueAxis& axis, const ValueAxisRange& r) {
    axis.setLabelFormat(QStringLiteral("%.") + QString::number(r.decimals) + QStringLiteral("f "));
    axis.setTickCount(r.ticks);
    axis.setRange(r.lo, r.hi);
}

}  // namespace

CapacityPlot::CapacityPlot(QChart& chart) : chart_(chart), x_(new QValueAxis), y_(new QValueAxis) {
    chart_.setAnimationOptions(QChart::NoAnimation);
    chart_.legend()->hide();
    chart_.addAxis(x_, Qt::AlignBottom);
    chart_.addAxis(y_, Qt::AlignLeft);
    y_->setTitleText(QStringLiteral("V"));
    y_->setLabelsColor(ChartPlot::colour(Channel::Voltage));
    y_->setTitleBrush(ChartPlot::colour(Channel::Voltage));
    y_->setLinePenColor(ChartPlot::colour(Channel::Voltage));
    piece(0);
}

// Makes series up to i on demand and keeps them for later drawings. The axes must already be on
// the chart for attachAxis to work, so the constructor adds them before its first call here.
QLineSeries* CapacityPlot::piece(std::size_t i) {
    while (pieces_.size() <= i) {
        auto* s = new QLineSeries;
        QPen pen(ChartPlot::colour(Channel::Voltage), 1);
        pen.setCosmetic(true);
        s->setPen(pen);
        chart_.addSeries(s);
        s->attachAxis(x_);
        s->attachAxis(y_);
        pieces_.push_back(s);
    }
    return pieces_[i];
}

void CapacityPlot::draw(const History& history, Against against, int columns) {
    if (against_ != against) {
        against_ = against;
        // The old range is in the other unit and must not be handed to valueAxisRange as the
        // previous one.
        xRange_.reset();
        x_->setTitleText(against == Against::Charge
                             ? QCoreApplication::translate("pm48::chart::CapacityPlot", "Charge (Ah)")
                             : QCoreApplication::translate("pm48::chart::CapacityPlot", "Energy (Wh)"));
    }
    const CapacityCurve curve = capacityCurve(history, against, columns);
    source_ = curve.source;
    // One piece from break to break.
    std::size_t used = 0;
    QList<QPointF> run;
    const auto flush = [&] {
        if (run.isEmpty()) return;
        QLineSeries* s = piece(used++);
        if (s->points() != run) s->replace(run);
        run.clear();
    };
    double lo = INFINITY, hi = -INFINITY;
    for (const PlotPoint& p : curve.points) {
        // A NaN voltage marks a break: points 1, 2, NaN, 3 make two pieces. Breaks in a row add
        // none, as flush ignores an empty run.
        if (std::isnan(p.v)) {
            flush();
            continue;
        }
        run.append(QPointF(p.t, p.v));
        lo = std::min(lo, p.v);
        hi = std::max(hi, p.v);
    }
    flush();
    // Empties what a longer drawing left behind: with three pieces before and one now, series 1
    // and 2 are cleared.
    for (std::size_t k = used; k < used_; ++k) pieces_[k]->clear();
    used_ = used;
    // Without a single point lo is still above hi, both infinite; the axis is then fitted around
    // 0.
    if (lo > hi) lo = hi = 0;
    const ValueAxisRange y = valueAxisRange(yRange_, lo, hi);
    if (y != yRange_) setRange(*y_, *(yRange_ = y));
    // At least 0.001 wide, so the axis has a length when the run has only begun.
    const ValueAxisRange x = valueAxisRange(xRange_, 0, std::max(curve.extent, 1e-3));
    if (x != xRange_) setRange(*x_, *(xRange_ = x));
}

std::vector<std::vector<QPointF>> CapacityPlot::pieces() const {
    std::vector<std::vector<QPointF>> out;
    for (std::size_t k = 0; k < used_; ++k) {
        const QList<QPointF> points = pieces_[k]->points();
        out.emplace_back(points.begin(), points.end());
    }
    return out;
}

}  // namespace pm48::chart
