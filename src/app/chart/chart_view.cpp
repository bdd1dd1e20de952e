// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/chart_view.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace pm48::chart {

// Turns mouse events into signals placed as fractions of the plot's width and leaves the chart
// itself alone. A left press in the plot sets dragging_, each move then reports only the step
// since the move before, and the left release ends the drag. Presses and releases that are no part
// of a drag go on to QChartView.
ChartView::ChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setRenderHint(QPainter::Antialiasing, false);  // thousands of points, five times a second
    setMouseTracking(true);
    setRubberBand(QChartView::NoRubberBand);
}

int ChartView::columns() const { return std::max(1, static_cast<int>(chart()->plotArea().width())); }

double ChartView::fractionAt(QPointF pos) const {
    const QRectF area = chart()->plotArea();
    const QPointF scene = chart()->mapFromScene(mapToScene(pos.toPoint()));
    // A plot without width has no place to tell, so the middle stands in and the division by zero
    // is avoided.
    return area.width() > 0 ? (scene.x() - area.left()) / area.width() : 0.5;
}

bool ChartView::inPlot(QPointF pos) const {
    return chart()->plotArea().contains(chart()->mapFromScene(mapToScene(pos.toPoint())));
}

void ChartView::wheelEvent(QWheelEvent* e) {
    // A wheel notch is 120 units: one notch up gives the factor 0.8, two give 0.64, one down gives
    // 1.25. Finer devices send parts of a notch.
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0) return;
    emit zoomRequested(std::pow(0.8, notches), std::clamp(fractionAt(e->position()), 0.0, 1.0));
    e->accept();
}

void ChartView::mousePressEvent(QMouseEvent* e) {
    // Outside the plot (the legend's names) the click is the scene's.
    if (e->button() != Qt::LeftButton || !inPlot(e->position())) return QChartView::mousePressEvent(e);
    dragging_ = true;
    dragX_ = e->position().x();
    setCursor(Qt::ClosedHandCursor);
    e->accept();
}

void ChartView::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) {
        const double width = chart()->plotArea().width();
        // The sign turns: dragging 100 px right on an 800 px plot asks for -0.125, so earlier
        // times come into view.
        if (width > 0) emit panRequested(-(e->position().x() - dragX_) / width);
        dragX_ = e->position().x();
    }
    if (inPlot(e->position()))
        emit hovered(fractionAt(e->position()), e->position().toPoint());
    else
        emit left();
    if (!dragging_) QChartView::mouseMoveEvent(e);
    e->accept();
}

void ChartView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !dragging_) return QChartView::mouseReleaseEvent(e);
    dragging_ = false;
    unsetCursor();
    e->accept();
}

void ChartView::leaveEvent(QEvent* e) {
    emit left();
    QChartView::leaveEvent(e);
}

}  // namespace pm48::chart
