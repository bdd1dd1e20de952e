// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart window: the live readings since start-up, or a recording (which
// it follows while it grows), against time. It follows the newest over a
// span of 1 min, 10 min, 1 h or everything, moving in steps (axis_steps.h),
// and draws at most five times a second however fast frames come (less
// often when a pixel column fills more slowly: draw_pace.h); the wheel zooms
// and a drag pans, which pauses the follow, while data keeps arriving.
// Hiding it costs nothing: its timers stop.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "chart/axis_steps.h"
#include "app/chart/chart_panel.h"
#include "app/chart/chart_plot.h"
#include "chart/history.h"
#include "chart/live_history.h"
#include "chart/recording_feed.h"
#include "chart/viewport.h"

class QAction;
class QComboBox;
class QGraphicsLineItem;
class QLabel;
class QToolButton;

namespace pm48::chart {

class ChartView;

class ChartWindow : public QMainWindow, public ChartPanel {
    Q_OBJECT
public:
    explicit ChartWindow(LiveHistory& live, QWidget* parent = nullptr);
    ~ChartWindow() override;

    QWidget* widget() override { return this; }
    using Span = ChartSpan;
    void setSpan(Span span) override;
    void setFollowing(bool on);
    bool following() const { return viewport_.following(); }
    void setShown(Channel c, bool shown);

    // Shows the recording at path and follows it as it grows; false: it
    // cannot be read (error says why) and the chart shows what it did.
    bool openRecording(const QString& path, QString* error = nullptr) override;
    void showLive();
    bool showingLive() const { return !recording_; }

    // Draws now (the timers do otherwise).
    void refreshNow();
    // Reads what the followed recording gained (its timer does otherwise).
    void readRecordingNow();
    const ChartPlot& plot() const { return *plot_; }
    // The time span shown, in the history's seconds.
    std::pair<double, double> shownSpan() const;
    // What the cursor says at time t: the time and every figure shown.
    QString cursorText(double t) const;

    // PNG or SVG by the file's extension; CSV of the span shown.
    bool exportImage(const QString& path, QString* error = nullptr);
    bool exportCsv(const QString& path, QString* error = nullptr);

    void openRecordingDialog() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildToolBar();
    QToolButton* figureButton(QWidget* bar);
    QToolButton* exportButton(QWidget* bar);
    void buildCursor();
    const History& history() const;
    Timeline timeline() const;
    TimeScale timeScale() const;
    TimeAxisSpan shown() const;
    std::int64_t origin() const;
    void dataArrived();
    void refreshSoon();
    void zoom(double factor, double at);
    void pan(double fraction);
    void hover(double at, QPoint pos);
    void hideCursor();
    void updateTexts();
    void exportDialog(bool csv, const char* filter, const char* suffix);
    int drawIntervalMs() const;

    LiveHistory& live_;
    Subscription liveChanged_;
    std::unique_ptr<History> recordingHistory_;
    std::unique_ptr<RecordingFeed> recording_;

    QChart* chart_;
    ChartView* view_;
    std::unique_ptr<ChartPlot> plot_;
    QComboBox* spanBox_;
    QAction* followAction_;
    QAction* liveAction_;
    std::array<QAction*, kChannelCount> figureActions_{};
    QLabel* status_;
    QLabel* cursorLabel_;
    QGraphicsLineItem* cursorLine_;
    QTimer drawTimer_;
    QTimer fileTimer_;

    Viewport viewport_;
    bool elapsed_ = false;
    bool dirty_ = true;
    bool refreshPending_ = false;
};

}  // namespace pm48::chart
