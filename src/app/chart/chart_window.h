// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart window: the live readings since start-up, or a recording (which
// it follows while it grows), against time in lanes (or on overlaid axes),
// or the voltage against the charge or energy. It follows the newest over a
// span of 1 min, 10 min, 1 h or everything, moving in steps (axis_steps.h),
// and draws at most five times a second however fast frames come (less
// often when a pixel column fills more slowly: draw_pace.h); the wheel zooms
// and a drag pans, which holds the view (the span box says so) while data
// keeps arriving. Beside it, the test's summary. Hiding it costs nothing:
// its timers stop.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "app/chart/capacity_plot.h"
#include "app/chart/chart_panel.h"
#include "app/chart/chart_plot.h"
#include "app/chart/summary_panel.h"
#include "chart/axis_steps.h"
#include "chart/history.h"
#include "chart/live_history.h"
#include "chart/recording_feed.h"
#include "chart/viewport.h"
#include "summary/run_summary.h"

class QAction;
class QChartView;
class QComboBox;
class QDockWidget;
class QGraphicsLineItem;
class QLabel;
class QMenu;
class QStackedWidget;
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
    // Lanes (the default), or every figure over the whole plot.
    void setLanes(bool on);
    // The time axis in elapsed time since the run began, or clock time.
    void setElapsed(bool on);
    // What the horizontal axis shows: time, or the charge or energy.
    void setAgainst(std::optional<Against> against);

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
    const CapacityPlot& capacityPlot() const { return *capacity_; }
    // The time span shown, in the history's seconds.
    std::pair<double, double> shownSpan() const;
    // What the cursor says at time t: the time and every figure shown.
    QString cursorText(double t) const;
    // The summary as shown beside the chart, and as text.
    summary::RunSummary summary() const;
    QString summaryText() const;
    // The span box's text.
    QString spanText() const;

    // PNG or SVG by the file's extension, with a title, the span, the date
    // and the summary; CSV of the span shown, with the summary beside it.
    bool exportImage(const QString& path, QString* error = nullptr);
    bool exportCsv(const QString& path, QString* error = nullptr);

    void openRecordingDialog() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildToolBar();
    QToolButton* figureButton(QWidget* bar);
    QToolButton* viewButton(QWidget* bar);
    QToolButton* exportButton(QWidget* bar);
    void buildCursor();
    void buildSummary();
    const History& history() const;
    Timeline timeline() const;
    TimeScale timeScale() const;
    TimeAxisSpan shown() const;
    std::int64_t origin() const;
    QString title() const;
    // What an export covers, in the history's seconds.
    std::pair<double, double> exportedSpan() const;
    QString spanLine() const;
    void dataArrived();
    void refreshSoon();
    void zoom(double factor, double at);
    void pan(double fraction);
    void hover(double at, QPoint pos);
    void hideCursor();
    void updateTexts();
    void updateSpanBox();
    void updateSummary();
    void summarySoon();
    QString summaryHeading() const;
    void exportDialog(bool csv, const char* filter, const char* suffix);
    QImage picture() const;
    void paintPicture(QPainter& painter, QSize size) const;
    QSize pictureSize() const;
    int drawIntervalMs() const;

    LiveHistory& live_;
    Subscription liveChanged_;
    std::unique_ptr<History> recordingHistory_;
    std::unique_ptr<RecordingFeed> recording_;

    QChart* chart_;
    ChartView* view_;
    std::unique_ptr<ChartPlot> plot_;
    QChart* capacityChart_;
    QChartView* capacityView_;
    std::unique_ptr<CapacityPlot> capacity_;
    QStackedWidget* views_;
    QComboBox* spanBox_;
    QComboBox* againstBox_;
    QAction* followAction_;
    QAction* liveAction_;
    QAction* lanesAction_;
    QAction* elapsedAction_;
    QMenu* viewMenu_;
    std::array<QAction*, kChannelCount> figureActions_{};
    QLabel* status_;
    QLabel* cursorLabel_;
    QGraphicsLineItem* cursorLine_;
    QDockWidget* summaryDock_;
    SummaryPanel* summary_;
    QTimer drawTimer_;
    QTimer fileTimer_;

    Viewport viewport_;
    std::optional<Against> against_;  // none: against time
    bool elapsed_ = false;
    bool dirty_ = true;
    bool refreshPending_ = false;
    std::optional<std::pair<double, QPoint>> hoverAt_;  // where the cursor is, while it is shown
    // What the summary beside the chart was last worked out for.
    struct SummaryKey {
        const History* history;
        SummaryPanel::Scope scope;
        bool capacity;
        std::pair<double, double> span;  // for the span shown
        double newest;                   // the newest reading's time
    };
    std::optional<SummaryKey> summarised_;
};

}  // namespace pm48::chart
