// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/chart_opener.h"

#include <QMessageBox>

namespace pm48::chart {

// Adds the chart's two entries to the window's menu and opens the window they lead to. Entries and
// public methods alike go through chart(), which makes the window at first use as a child of the
// meter window.
ChartOpener::ChartOpener(app::WindowMenu& menu, QWidget& window, LiveHistory& live)
    : window_(window), live_(live) {
    menu.addSeparator();
    menu.addEntry(tr("Chart"), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { showChart(); });
    menu.addEntry(tr("Open recording…"), QKeySequence::Open, [this] { openRecordingDialog(); });
}

// The QPointer is null if the parent has already deleted the chart window, so it is not deleted
// twice.
ChartOpener::~ChartOpener() { delete chart_; }

ChartWindow& ChartOpener::chart() {
    if (!chart_) chart_ = new ChartWindow(live_, &window_);
    return *chart_;
}

void ChartOpener::showChart() {
    ChartWindow& c = chart();
    c.show();
    c.raise();
    c.activateWindow();
}

void ChartOpener::openRecording(const QString& path) {
    QString error;
    // The warning waits for its answer before the chart is shown, and the chart is shown even when
    // reading failed.
    if (!chart().openRecording(path, &error))
        QMessageBox::warning(&chart(), tr("Open recording"), tr("The recording cannot be opened: %1").arg(error));
    showChart();
}

void ChartOpener::openRecordingDialog() {
    chart().openRecordingDialog();
    showChart();
}

}  // namespace pm48::chart
