// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/chart_plot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QPen>
#include <cmath>

#include "chart/reduction.h"
#include "chart/time_ticks.h"
#include "summary/summary_text.h"

namespace pm48::chart {

namespace {

// Draws the shown channels of a history over one time axis, either each in a lane of its own or
// all over the full height with a value axis each. draw sets the time axis, reduces each shown
// channel to the plot's columns, fills pooled line series and fits the ranges. placeLanes and
// placeOffMarks then place the labels, grid lines and marks by the plot area, and run again
// whenever that area changes. Switching a figure or the lanes resets ranges that the next draw
// fits anew. Times come in as seconds from originUnixMs, while the axis and series hold Unix
// milliseconds.
constexpr const char* kContext = "pm48::chart::ChartPlot";
// This table and kColours are read by index(c), so an entry's place must match its channel's
// number.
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
// Above Qt Charts' own grid (2), under its axes (3) and series (4).
constexpr qreal kGridZ = 2, kLabelZ = 3, kMarkZ = 4.5;
constexpr qreal kLabelGap = 6;           // px between a lane's labels and the plot
constexpr int kPixelsPerTimeTick = 100;  // the time axis's labels at least this far apart

QString unitText(Channel c) {
    const std::string_view u = channelInfo(c).unit;
    return QString::fromUtf8(u.data(), static_cast<int>(u.size()));
}

// Relies on the duration ending in its seconds: "1:05:00" loses ":00" and becomes "1:05".
QString elapsedLabel(double seconds, bool withSeconds) {
    QString s = QString::fromStdString(summary::durationText(seconds));
    if (!withSeconds) s.chop(3);  // h:mm
    return s;
}

}  // namespace

QString ChartPlot::name(Channel c) { return QCoreApplication::translate(kContext, kNames[index(c)]); }
QColor ChartPlot::colour(Channel c) { return QColor(kColours[index(c)]); }

// The order matters: each axis is on the chart before piece attaches a series to it, and the
// default margins are read before setLanes replaces them.
ChartPlot::ChartPlot(QChart& chart) : chart_(chart), time_(new QCategoryAxis), defaultMargins_(chart.margins()) {
    chart_.setAnimationOptions(QChart::NoAnimation);
    time_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart_.addAxis(time_, Qt::AlignBottom);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const Channel c = static_cast<Channel>(i);
        Line& line = lines_[i];
        line.axis = new QValueAxis;
        line.axis->setTitleText(unitText(c));
        line.axis->setLinePenColor(colour(c));
        line.axis->setLabelsColor(colour(c));
        line.axis->setTitleBrush(colour(c));
        line.axis->setGridLineVisible(i == 0);
        // Voltage on the left, the rest in turn on the right and the left.
        chart_.addAxis(line.axis, i % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
        // Each channel has a first series from the start, with or without data, because it carries
        // the legend entry and setShown reads pieces.front().
        QLineSeries* first = piece(c, 0);
        first->setName(name(c));
        line.unit = new QGraphicsSimpleTextItem(unitText(c), &chart_);
        line.unit->setBrush(colour(c));
        line.unit->setRotation(-90);
        line.unit->setZValue(kLabelZ);
        line.unit->hide();
        setShown(c, channelInfo(c).shownByDefault);
    }
    setLanes(true);
    QObject::connect(&chart_, &QChart::plotAreaChanged, &chart_, [this] {
        placeLanes();
        placeOffMarks();
    });
}

// The connected lambda holds this, and the chart may outlive the plot; a later layout would then
// call into a destroyed object.
ChartPlot::~ChartPlot() { QObject::disconnect(&chart_, &QChart::plotAreaChanged, &chart_, nullptr); }

// Makes a channel's series up to i on demand and keeps them for later drawings. A new one takes
// over whether the channel is shown, and only the first keeps its legend marker, so a line in many
// pieces has one entry.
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
    // In lanes the value axis stays hidden but still scales its series; placeLanes draws the
    // visible scale.
    line.axis->setVisible(shown && !lanes_);
    // A hidden figure keeps its legend entry, dimmed, to be clicked on again.
    for (QLegendMarker* m : chart_.legend()->markers(line.pieces.front())) {
        // Qt Charts hides and shows a marker along with its series, so the first marker is brought
        // back here and those of the later pieces are hidden again below.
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
    // The lanes change with the figures shown: fitted again at the next drawing.
    if (lanes_)
        for (Line& l : lines_) l.range.reset();
}

// Takes full effect at the next draw. With the ranges reset, placeLanes finds nothing to scale and
// hides the old labels, grid lines and units until then.
void ChartPlot::setLanes(bool on) {
    lanes_ = on;
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        Line& line = lines_[i];
        line.range.reset();  // fitted again, to the lane or the plot
        line.axis->setVisible(line.shown && !on);
        line.axis->setGridLineVisible(!on && i == 0);
    }
    chart_.setMargins(on ? laneMargins(0) : defaultMargins_);
    placeLanes();
}

// Counts the shown figures, each true adding 1. The result can be 0, so a caller that divides by
// it must know that a line is shown.
std::size_t ChartPlot::laneCount() const {
    std::size_t n = 0;
    for (const Line& l : lines_) n += l.shown;
    return n;
}

void ChartPlot::drawTimeAxis(double t0, double t1, int columns, std::int64_t originUnixMs, const TimeScale& scale) {
    const double originMs = static_cast<double>(originUnixMs);
    time_->setRange(originMs + t0 * 1000, originMs + t1 * 1000);
    // One tick per 100 columns but at least two: 850 columns ask for 8, 150 columns for 2.
    const double step = timeTickStep(t1 - t0, std::max(2, columns / kPixelsPerTimeTick));
    // Each label stands at its category's end; the first category begins
    // a step before the first tick, outside the plot.
    const double tickOrigin =
        scale.elapsed ? -scale.runStart : static_cast<double>(originUnixMs) / 1000 + scale.utcOffset;
    // A chart time plus tickOrigin is the seconds since the run began, or local clock time. With a
    // run starting at 30, time 90 counts as 60.
    std::vector<double> ticks = chart::timeTicks(t0, t1, step, tickOrigin);
    auto clock = [&](double t) { return QDateTime::fromMSecsSinceEpoch(originUnixMs + std::llround(t * 1000)); };
    // The date joins the time only when the ticks span more than one day and stand an hour or more
    // apart. For elapsed time the format serves only the comparison below; elapsedLabel makes the
    // text.
    QString format;
    if (scale.elapsed)
        format = step < 60 ? QStringLiteral("h:mm:ss") : QStringLiteral("h:mm");
    else if (step < 60)
        format = QStringLiteral("HH:mm:ss");
    else if (step >= 86400)
        format = QStringLiteral("dd.MM");
    else if (!ticks.empty() && clock(ticks.front()).date() != clock(ticks.back()).date() && step >= 3600)
        format = QStringLiteral("dd.MM HH:mm");
    else
        format = QStringLiteral("HH:mm");
    // Rebuilding the categories is skipped while ticks, format and origin are unchanged. The
    // origin counts because the categories stand at absolute times.
    if (ticks == tickTimes_ && format == tickFormat_ && origin_ == originUnixMs) return;
    tickTimes_ = std::move(ticks);
    tickFormat_ = format;
    for (const QString& label : time_->categoriesLabels()) time_->remove(label);
    if (!tickTimes_.empty()) time_->setStartValue(originMs + (tickTimes_.front() - step) * 1000);
    for (double t : tickTimes_) {
        // Two ticks can read the same, as in the hour repeated when summer time ends. A zero-width
        // space for each repeat makes the label unique without changing how it looks.
        QString label = scale.elapsed ? elapsedLabel(t - scale.runStart, step < 60) : clock(t).toString(format);
        // The axis takes each label once.
        while (time_->categoriesLabels().contains(label)) label += QChar(0x200b);
        time_->append(label, originMs + t * 1000);
    }
}

// Takes out the zero-width spaces drawTimeAxis may have added, so the labels come back as they are
// read.
QStringList ChartPlot::timeLabels() const {
    QStringList out = time_->categoriesLabels();
    for (QString& s : out) s.remove(QChar(0x200b));
    return out;
}

// Needs line.range to be set. In lanes the axis reaches beyond the range so that the range fills
// just its own band: 0 to 10 in the upper half of the plot needs an axis from -10 to 10.
void ChartPlot::setAxisRange(Line& line, std::size_t lanes) {
    const ValueAxisRange& r = *line.range;
    if (lanes_) {
        const auto [lo, hi] = bandAxisRange(r, laneBand(line.lane, lanes));
        line.axis->setRange(lo, hi);
        return;
    }
    // A space between a label and the tick beside it, so that "3.5" never
    // reads "-3.5". Qt Charts shows its labels as rich text: a plain space
    // there would be dropped.
    const bool right = line.axis->alignment() == Qt::AlignRight;
    const QString number = QStringLiteral("%.") + QString::number(r.decimals) + QStringLiteral("f");
    line.axis->setLabelFormat(right ? QStringLiteral("&nbsp;") + number : number + QStringLiteral("&nbsp;"));
    line.axis->setTickCount(r.ticks);
    line.axis->setRange(r.lo, r.hi);
}

void ChartPlot::draw(const History& history, double t0, double t1, int columns, std::int64_t originUnixMs,
                     const TimeScale& scale) {
    // Must come before origin_ is set: drawTimeAxis compares the new origin with that of the
    // drawing before.
    drawTimeAxis(t0, t1, columns, originUnixMs, scale);
    origin_ = originUnixMs;
    t0_ = t0;
    t1_ = t1;
    const double originMs = static_cast<double>(originUnixMs);
    // The time one column covers: 600 s over 300 columns is 2 s. Zero columns count as one, to
    // keep the division valid.
    const double perColumn = (t1 - t0) / std::max(1, columns);
    const std::size_t lanes = laneCount();
    bool lanesMoved = false;
    std::size_t lane = 0;
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const Channel c = static_cast<Channel>(i);
        Line& line = lines_[i];
        // A hidden figure also takes no lane number, so those below it move up: without Current,
        // Power is lane 1.
        if (!line.shown) continue;  // drawn when shown again
        const auto summaries = history.summaries(c, t0, t1, perColumn);
        const auto points = reduceToColumns(summaries, t0, t1, columns);
        const std::vector<LinePiece> cut = linePieces(points, t0, t1, columns);
        QList<QPointF> run;
        for (std::size_t k = 0; k < cut.size(); ++k) {
            run.clear();
            // Each cut is a half-open range of indices into points. Seconds become Unix
            // milliseconds: with origin 1000, time 2.5 is stored as 3500.
            for (std::size_t j = cut[k].begin; j < cut[k].end; ++j)
                run.append(QPointF(originMs + points[j].t * 1000, points[j].v));
            QLineSeries* series = piece(c, k);
            // An unchanged piece is left alone, which spares the chart a needless update.
            if (series->points() != run) series->replace(run);
        }
        for (std::size_t k = cut.size(); k < line.used; ++k)
            if (line.pieces[k]->count() > 0) line.pieces[k]->clear();
        line.used = cut.size();
        // With no value in the span the extent is 0 to 0. The previous range goes in with the new
        // extent when the range is chosen.
        const auto [lo, hi] = valueExtent(points, t0, t1).value_or(std::pair{0.0, 0.0});
        const ValueAxisRange range = lanes_ ? laneRange(line.range, c, lo, hi) : valueAxisRange(line.range, lo, hi);
        const bool moved = line.lane != lane;
        line.lane = lane++;
        // A changed number of lanes needs no test of its own: setShown resets the ranges in lanes,
        // and an unset range never equals the new one. The lane number is stored first because
        // setAxisRange reads it.
        if (range == line.range && !moved) continue;
        line.range = range;
        setAxisRange(line, lanes);
        lanesMoved = true;
    }
    // Kept as a member so that placeOffMarks can place the same marks again when the plot area
    // changes without a new drawing.
    offMarks_.clear();
    for (double t : history.outputOffTimes())
        if (t >= t0 && t <= t1) offMarks_.push_back(t);
    if (lanesMoved) placeLanes();
    placeOffMarks();
}

// Works in two passes, since the units stand left of the widest label of all lanes and that is
// known only after every scale is placed. Items are pooled: they are added when too few and hidden
// when too many.
void ChartPlot::placeLanes() {
    const QRectF area = chart_.plotArea();
    const std::size_t lanes = laneCount();
    // The scales first, to know how wide the left margin must be.
    qreal widest = 0;
    for (Line& line : lines_) {
        const bool on = lanes_ && line.shown && line.range;
        const LaneBand band = laneBand(line.lane, lanes);
        std::vector<double> ticks;
        if (on) ticks = laneTicks(*line.range, (band.top - band.bottom) * area.height());
        while (line.labels.size() < ticks.size()) {
            auto* label = new QGraphicsSimpleTextItem(&chart_);
            label->setZValue(kLabelZ);
            auto* grid = new QGraphicsLineItem(&chart_);
            // Width 0 is a cosmetic pen, one pixel wide at any scale.
            grid->setPen(QPen(QColor(0xe4, 0xe4, 0xe4), 0));
            grid->setZValue(kGridZ);
            line.labels.push_back(label);
            line.grid.push_back(grid);
        }
        for (std::size_t k = 0; k < line.labels.size(); ++k) {
            line.labels[k]->setVisible(k < ticks.size());
            line.grid[k]->setVisible(k < ticks.size());
        }
        line.unit->setVisible(on);
        if (!on) continue;
        const ValueAxisRange& r = *line.range;
        // Maps a value into its band, given as fractions of the height from the bottom. With range
        // 0 to 10, band 0.5 to 1 and height 400, value 5 lies at 0.75, so 300 px above the bottom.
        const auto yOf = [&](double v) {
            return area.bottom() -
                   (band.bottom + (v - r.lo) / (r.hi - r.lo) * (band.top - band.bottom)) * area.height();
        };
        // Lane 0 is at the top: with three lanes in 600 px, lane 1 runs from 200 to 400 px below
        // the top of the area.
        const double laneTop = area.top() + static_cast<double>(line.lane) * area.height() / static_cast<double>(lanes);
        const double laneBottom = laneTop + area.height() / static_cast<double>(lanes);
        // Top to bottom, as they are read; a label that would reach into
        // the next lane is left out, its grid line kept.
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            const double v = ticks[ticks.size() - 1 - k];
            QGraphicsSimpleTextItem* label = line.labels[k];
            label->setText(QString::number(v, 'f', r.decimals));
            // The channel's number is the line's place in lines_.
            label->setBrush(colour(static_cast<Channel>(&line - lines_.data())));
            const QRectF box = label->boundingRect();
            const double y = yOf(v);
            label->setVisible(y - box.height() / 2 >= laneTop && y + box.height() / 2 <= laneBottom);
            // Only labels left visible count, so one that was dropped does not push the units
            // outward.
            if (label->isVisible()) widest = std::max(widest, box.width());
            label->setPos(area.left() - kLabelGap - box.width(), y - box.height() / 2);
            line.grid[k]->setLine(area.left(), y, area.right(), y);
        }
    }
    // The units beside the scales, each in the middle of its lane.
    for (Line& line : lines_) {
        if (!line.unit->isVisible()) continue;
        const QRectF box = line.unit->boundingRect();
        const double middle =
            area.top() + (static_cast<double>(line.lane) + 0.5) * area.height() / static_cast<double>(lanes);
        // The unit is turned by -90 degrees about its position and runs upward from there. Its
        // height therefore takes up room sideways, and half its width is added to centre it: 20 px
        // wide around 200, it starts at 210 and ends at 190.
        line.unit->setPos(area.left() - kLabelGap - widest - kLabelGap - box.height(), middle + box.width() / 2);
    }
    // One line between each two neighbouring lanes; with one lane or none there is no seam, and
    // the old separators are hidden.
    const std::size_t seams = lanes_ && lanes > 1 ? lanes - 1 : 0;
    while (separators_.size() < seams) {
        auto* s = new QGraphicsLineItem(&chart_);
        s->setPen(QPen(QColor(0xb4, 0xb4, 0xb4), 0));
        s->setZValue(kGridZ);
        separators_.push_back(s);
    }
    for (std::size_t k = 0; k < separators_.size(); ++k) {
        separators_[k]->setVisible(k < seams);
        const double y = area.top() + static_cast<double>(k + 1) * area.height() / static_cast<double>(lanes);
        if (k < seams) separators_[k]->setLine(area.left(), y, area.right(), y);
    }
    if (lanes_) {
        const QMargins m = laneMargins(widest);
        // New margins can change the plot area, which calls this method again through
        // plotAreaChanged. The comparison ends that once the margins fit.
        if (chart_.margins() != m) chart_.setMargins(m);
    }
}

QMargins ChartPlot::laneMargins(qreal widestLabel) const {
    // Room on the left for the unit and a label as wide as "-8888.888",
    // whatever the labels are now: a plot that kept changing its width
    // would be laid out again, and would move under a drag.
    const QFontMetricsF metrics(chart_.font());
    const qreal label = std::max(widestLabel, metrics.horizontalAdvance(QStringLiteral("-8888.888")));
    // From the plot outward: gap, label, gap, the turned unit as wide as a text line is high, gap.
    // A label of 60 and a line of 16 give 6 + 60 + 6 + 16 + 6 = 94 px.
    const qreal wanted = kLabelGap + label + kLabelGap + metrics.height() + kLabelGap;
    const int left = static_cast<int>(std::ceil(std::max<qreal>(wanted, defaultMargins_.left())));
    return {left, defaultMargins_.top(), defaultMargins_.right(), defaultMargins_.bottom()};
}

// Keeps a dashed line and its text as a pair at the same index in both pools, and places them from
// the times and span the last draw stored.
void ChartPlot::placeOffMarks() {
    const QRectF area = chart_.plotArea();
    while (offLines_.size() < offMarks_.size()) {
        auto* line = new QGraphicsLineItem(&chart_);
        line->setPen(QPen(QColor(0x60, 0x60, 0x60), 0, Qt::DashLine));
        line->setZValue(kMarkZ);
        auto* text =
            new QGraphicsSimpleTextItem(QCoreApplication::translate("pm48::chart::ChartPlot", "output off"), &chart_);
        text->setBrush(QColor(0x40, 0x40, 0x40));
        text->setZValue(kMarkZ);
        offLines_.push_back(line);
        offTexts_.push_back(text);
    }
    for (std::size_t k = 0; k < offLines_.size(); ++k) {
        // An empty span hides every mark, which also keeps the division below from being by zero.
        const bool on = k < offMarks_.size() && t1_ > t0_;
        offLines_[k]->setVisible(on);
        offTexts_[k]->setVisible(on);
        if (!on) continue;
        // Linear across the span: in 100 to 200 s over 800 px, a mark at 150 s stands 400 px from
        // the left edge.
        const double x = area.left() + (offMarks_[k] - t0_) / (t1_ - t0_) * area.width();
        offLines_[k]->setLine(x, area.top(), x, area.bottom());
        // Beside the line, at the top; to its left near the right edge.
        const QRectF box = offTexts_[k]->boundingRect();
        // With the right edge at 800 and a text 60 wide, a line at 780 would push it to 843, so it
        // starts at 717 instead.
        offTexts_[k]->setPos(x + 3 + box.width() > area.right() ? x - 3 - box.width() : x + 3, area.top() + 2);
    }
}

// Empty outside lanes and for a hidden figure. Past that test at least this line is shown, so
// laneCount is not 0. The lane number is the one the last draw gave.
QRectF ChartPlot::laneRect(Channel c) const {
    const Line& line = lines_[index(c)];
    if (!lanes_ || !line.shown) return {};
    const QRectF area = chart_.plotArea();
    const double h = area.height() / static_cast<double>(laneCount());
    return {area.left(), area.top() + static_cast<double>(line.lane) * h, area.width(), h};
}

// The labels come highest value first, as placeLanes fills them from the top down; those hidden
// for lack of room are left out.
QStringList ChartPlot::laneLabels(Channel c) const {
    QStringList out;
    for (const QGraphicsSimpleTextItem* label : lines_[index(c)].labels)
        if (label->isVisible()) out << label->text();
    return out;
}

// Gives the drawn line back in seconds from the origin, joining series that were split only for
// drawing. A series that starts elsewhere than the one before ended begins a new piece.
std::vector<std::vector<QPointF>> ChartPlot::pieces(Channel c) const {
    std::vector<std::vector<QPointF>> out;
    const Line& line = lines_[index(c)];
    QPointF end;  // where the series before ended
    for (std::size_t k = 0; k < line.used; ++k) {
        const QList<QPointF> points = line.pieces[k]->points();
        // A chunk goes on from the point the one before ended with.
        const bool goesOn = !out.empty() && !points.isEmpty() && points.front() == end;
        if (!goesOn) out.emplace_back();
        // Starts at 1 when joining, so the shared point is not given twice. With origin 1000, a
        // stored 3500 comes back as 2.5.
        for (qsizetype i = goesOn ? 1 : 0; i < points.size(); ++i)
            out.back().emplace_back((points[i].x() - static_cast<double>(origin_)) / 1000, points[i].y());
        if (!points.isEmpty()) end = points.back();
    }
    return out;
}

}  // namespace pm48::chart
