// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/chart_plot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLegendMarker>
#include <QPen>
#include <cmath>

#include "chart/reduction.h"

namespace pm48::chart {

namespace {

constexpr const char* kContext = "pm48::chart::ChartPlot";
constexpr std::array<const char*, kChannelCount> kNames = {
    QT_TRANSLATE_NOOP("pm48::chart::ChartPlot", "Voltage"),
    QT_TRANSLATE_NOOP("pm48::chart::ChartPlot", "Current"),
    QT_TRANSLATE_NOOP("pm48::chart::ChartPlot", "Power"),
    QT_TRANSLATE_NOOP("pm48::chart::ChartPlot", "Temperature"),
    QT_TRANSLATE_NOOP("pm48::chart::ChartPlot", "Charge"),
    QT_TRANSLATE_NOOP("pm48::chart::ChartPlot", "Energy"),
    QT_TRANSLATE_NOOP("pm48::chart::ChartPlot", "Fourth figure"),
};
constexpr std::array<QRgb, kChannelCount> kColours = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e,
                                                      0x9467bd, 0x8c564b, 0xe377c2};

}  // namespace

QString ChartPlot::name(Channel c) { return QCoreApplication::translate(kContext, kNames[index(c)]); }
QColor ChartPlot::colour(Channel c) { return QColor(kColours[index(c)]); }

ChartPlot::ChartPlot(QChart& chart) : chart_(chart), time_(new QDateTimeAxis) {
    chart_.setAnimationOptions(QChart::NoAnimation);
    time_->setFormat(QStringLiteral("HH:mm:ss"));
    time_->setTickCount(7);
    chart_.addAxis(time_, Qt::AlignBottom);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const Channel c = static_cast<Channel>(i);
        Line& line = lines_[i];
        line.axis = new QValueAxis;
        line.axis->setTitleText(QString::fromUtf8(channelInfo(c).unit.data(), static_cast<int>(channelInfo(c).unit.size())));
        line.axis->setLinePenColor(colour(c));
        line.axis->setLabelsColor(colour(c));
        line.axis->setTitleBrush(colour(c));
        line.axis->setGridLineVisible(i == 0);
        // Voltage on the left, the rest in turn on the right and the left.
        chart_.addAxis(line.axis, i % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
        QLineSeries* first = piece(c, 0);
        first->setName(name(c));
        setShown(c, channelInfo(c).shownByDefault);
    }
}

QLineSeries* ChartPlot::piece(Channel c, std::size_t i) {
    Line& line = lines_[index(c)];
    while (line.pieces.size() <= i) {
        auto* s = new QLineSeries;
        QPen pen(colour(c), 1);
        pen.setCosmetic(true);  // one pixel wide: a wider line is stroked as an outline, at twice the cost
        s->setPen(pen);
        chart_.addSeries(s);
        s->attachAxis(time_);
        s->attachAxis(line.axis);
        s->setVisible(line.shown);
        if (!line.pieces.empty())
            for (QLegendMarker* m : chart_.legend()->markers(s)) m->setVisible(false);
        line.pieces.push_back(s);
    }
    return line.pieces[i];
}

void ChartPlot::setShown(Channel c, bool shown) {
    Line& line = lines_[index(c)];
    line.shown = shown;
    for (QLineSeries* s : line.pieces) s->setVisible(shown);
    line.axis->setVisible(shown);
    // A hidden figure keeps its legend entry, dimmed, to be clicked on again.
    for (QLegendMarker* m : chart_.legend()->markers(line.pieces.front())) {
        m->setVisible(true);
        QColor text = m->labelBrush().color();
        text.setAlphaF(shown ? 1.0 : 0.4);
        m->setLabelBrush(text);
        QColor box = colour(c);
        box.setAlphaF(shown ? 1.0 : 0.25);
        m->setBrush(box);
    }
    for (std::size_t i = 1; i < line.pieces.size(); ++i)
        for (QLegendMarker* m : chart_.legend()->markers(line.pieces[i])) m->setVisible(false);
}

void ChartPlot::draw(const History& history, double t0, double t1, int columns, std::int64_t originUnixMs, int timeTicks) {
    origin_ = originUnixMs;
    time_->setTickCount(timeTicks);
    const double originMs = static_cast<double>(originUnixMs);
    time_->setRange(QDateTime::fromMSecsSinceEpoch(originUnixMs + std::llround(t0 * 1000)),
                    QDateTime::fromMSecsSinceEpoch(originUnixMs + std::llround(t1 * 1000)));
    const double span = t1 - t0;
    time_->setFormat(span <= 120 ? QStringLiteral("HH:mm:ss") : span <= 2 * 86400 ? QStringLiteral("HH:mm")
                                                                                 : QStringLiteral("dd.MM HH:mm"));
    const double perColumn = span / std::max(1, columns);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const Channel c = static_cast<Channel>(i);
        Line& line = lines_[i];
        if (!line.shown) continue;  // drawn when shown again
        const auto summaries = history.summaries(c, t0, t1, perColumn);
        const auto points = reduceToColumns(summaries, t0, t1, columns);
        const std::vector<LinePiece> cut = linePieces(points, t0, t1, columns);
        QList<QPointF> run;
        for (std::size_t k = 0; k < cut.size(); ++k) {
            run.clear();
            for (std::size_t j = cut[k].begin; j < cut[k].end; ++j)
                run.append(QPointF(originMs + points[j].t * 1000, points[j].v));
            QLineSeries* series = piece(c, k);
            if (series->points() != run) series->replace(run);
        }
        for (std::size_t k = cut.size(); k < line.used; ++k)
            if (line.pieces[k]->count() > 0) line.pieces[k]->clear();
        line.used = cut.size();
        const auto [lo, hi] = valueExtent(points, t0, t1).value_or(std::pair{0.0, 0.0});
        const ValueAxisRange range = valueAxisRange(line.range, lo, hi);
        if (range == line.range) continue;
        line.range = range;
        line.axis->setLabelFormat(QStringLiteral("%.") + QString::number(range.decimals) + QStringLiteral("f"));
        line.axis->setTickCount(range.ticks);
        line.axis->setRange(range.lo, range.hi);
    }
}

std::vector<std::vector<QPointF>> ChartPlot::pieces(Channel c) const {
    std::vector<std::vector<QPointF>> out;
    const Line& line = lines_[index(c)];
    QPointF end;  // where the series before ended
    for (std::size_t k = 0; k < line.used; ++k) {
        const QList<QPointF> points = line.pieces[k]->points();
        // A chunk goes on from the point the one before ended with.
        const bool goesOn = !out.empty() && !points.isEmpty() && points.front() == end;
        if (!goesOn) out.emplace_back();
        for (qsizetype i = goesOn ? 1 : 0; i < points.size(); ++i)
            out.back().emplace_back((points[i].x() - static_cast<double>(origin_)) / 1000, points[i].y());
        if (!points.isEmpty()) end = points.back();
    }
    return out;
}

}  // namespace pm48::chart
