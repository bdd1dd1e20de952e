// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's drawing area and what the mouse does there: the wheel zooms
// about the time under the mouse, a drag with the left button in the plot
// pans, a click elsewhere is the chart's own (a legend name), and the
// mouse's place is the cursor. It says where, as a fraction of the plot's
// width; the window turns that into time.
#include <QChartView>

namespace pm48::chart {

class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QChart* chart, QWidget* parent = nullptr);

    // The plot's width in pixels: the number of columns to draw.
    int columns() const;

signals:
    // factor < 1 zooms in; at: the mouse's place, 0 to 1 across the plot.
    void zoomRequested(double factor, double at);
    // By this fraction of the plot's width; positive: to later times.
    void panRequested(double fraction);
    void hovered(double at, QPoint pos);
    void left();

protected:
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    double fractionAt(QPointF pos) const;
    bool inPlot(QPointF pos) const;
    bool dragging_ = false;
    double dragX_ = 0;
};

}  // namespace pm48::chart
