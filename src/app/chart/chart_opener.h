// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window reaches its chart: "Chart" and "Open recording…" in the
// window's menu, each with a shortcut that works in the whole window. The chart window is made the
// first time it is asked for and then only shown and hidden, so closing it
// leaves the meter view and the live history as they are.
#include <QObject>
#include <QPointer>

#include "app/chart/chart_window.h"
#include "app/chart/live_history.h"
#include "app/window_menu.h"

namespace pm48::chart {

class ChartOpener : public QObject {
    Q_OBJECT
public:
    ChartOpener(app::WindowMenu& menu, QWidget& window, LiveHistory& live);
    ~ChartOpener() override;

    void showChart();
    // pm48 --chart FILE: the chart of a recording; a file that cannot be read
    // is said in a message box.
    void openRecording(const QString& path);
    void openRecordingDialog();
    ChartWindow* chartWindow() const { return chart_; }

private:
    ChartWindow& chart();

    QWidget& window_;
    LiveHistory& live_;
    QPointer<ChartWindow> chart_;
};

}  // namespace pm48::chart
