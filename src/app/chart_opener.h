// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window reaches its chart: "Chart" and "Open recording…" in the
// window's menu, each with a shortcut that works in the whole window. The
// chart window is made the first time it is asked for and then only shown
// and hidden, so closing it leaves the meter view and the live history as
// they are. When it cannot be made (its module is missing), a message box
// says why and the meter view goes on.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "app/chart/chart_panel.h"
#include "app/window_menu.h"
#include "chart/live_history.h"

namespace pm48::chart {

class ChartOpener : public QObject {
    Q_OBJECT
public:
    ChartOpener(app::WindowMenu& menu, QWidget& window, LiveHistory& live, MakeChart make);
    ~ChartOpener() override;

    void showChart();
    // pm48 --chart FILE: the chart of a recording; a file that cannot be read
    // is said in a message box.
    void openRecording(const QString& path);
    void openRecordingDialog();
    // Null until the chart is first asked for, and when it cannot be made.
    ChartPanel* chartWindow() const { return shown_ ? chart_ : nullptr; }

private:
    ChartPanel* chart();

    QWidget& window_;
    LiveHistory& live_;
    MakeChart make_;
    ChartPanel* chart_ = nullptr;
    QPointer<QWidget> shown_;  // chart_'s window, while it lives
};

}  // namespace pm48::chart
