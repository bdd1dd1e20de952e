// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart_opener.h"

#include <QMessageBox>

namespace pm48::chart {

ChartOpener::ChartOpener(app::WindowMenu& menu, QWidget& window, LiveHistory& live, MakeChart make)
    : window_(window), live_(live), make_(std::move(make)) {
    menu.addSeparator();
    menu.addEntry(tr("Chart"), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { showChart(); });
    menu.addEntry(tr("Open recording…"), QKeySequence::Open, [this] { openRecordingDialog(); });
}

ChartOpener::~ChartOpener() {
    // The chart window has window_ as its parent and may already be gone with it; shown_ is then
    // null and chart_ must not be touched.
    if (shown_) delete chart_;
}

ChartPanel* ChartOpener::chart() {
    // Tests shown_, not chart_, which keeps its old address after the window is destroyed. In that
    // case, or after a failed attempt, the chart is made anew.
    if (shown_) return chart_;
    QString error;
    chart_ = make_(live_, &window_, &error);
    if (!chart_) {
        QMessageBox::warning(&window_, tr("Chart"), tr("The chart cannot be opened: %1").arg(error));
        return nullptr;
    }
    shown_ = chart_->widget();
    return chart_;
}

void ChartOpener::showChart() {
    ChartPanel* c = chart();
    if (!c) return;
    QWidget* w = c->widget();
    w->show();
    // show() does nothing for a window that is already visible but covered, so it is also raised
    // and activated.
    w->raise();
    w->activateWindow();
}

void ChartOpener::openRecording(const QString& path) {
    ChartPanel* c = chart();
    if (!c) return;
    QString error;
    if (!c->openRecording(path, &error))
        QMessageBox::warning(c->widget(), tr("Open recording"), tr("The recording cannot be opened: %1").arg(error));
    // Runs after a failure too: the chart still comes up, with what it showed before.
    showChart();
}

void ChartOpener::openRecordingDialog() {
    ChartPanel* c = chart();
    if (!c) return;
    c->openRecordingDialog();
    showChart();
}

}  // namespace pm48::chart
