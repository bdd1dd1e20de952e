// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/chart_window.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QLabel>
#include <QLegendMarker>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/chart/chart_view.h"
#include "app/chart/summary_panel.h"
#include "chart/draw_pace.h"
#include "chart/run_summaries.h"
#include "summary/summary_text.h"

namespace pm48::chart {

namespace {

// Shows a run of readings, either those arriving live or those of an opened recording, as curves
// over time or as a capacity curve, with a cursor, a status line and a summary. history() and
// origin() pick the source, the viewport holds the span, and refreshNow() draws from them. New
// readings just set dirty_, which the draw timer turns into a drawing; mouse moves are gathered by
// refreshSoon(), while a changed setting draws at once. Times are history seconds, counted from
// origin(). Both timers run only while the window is visible.
constexpr double kSpans[] = {60, 600, 3600, Viewport::kEverything};
// Equals the number of fixed spans, so the extra entry comes right after them. The order of
// kSpans, of the Span values and of the box's first entries must agree, as one index serves all
// three.
constexpr int kOwnView = 4;  // the span box's entry while the view is the user's own

// Six significant digits: 12.345678 reads 12.3457. The unit's length is passed on because a
// string_view need not end in a zero byte.
QString valueText(float v, std::string_view unit) {
    return QString::number(static_cast<double>(v), 'g', 6) + QChar(' ') +
           QString::fromUtf8(unit.data(), static_cast<int>(unit.size()));
}

}  // namespace

// The build order matters: the tool bar reads the plot's figures and legend series, so plot_ comes
// first; the cursor hangs on view_; and the summary adds its switch to the View menu that the tool
// bar made. updateTexts() touches widgets from all of these, so it runs last.
ChartWindow::ChartWindow(LiveHistory& live, QWidget* parent)
    : QMainWindow(parent, Qt::Window), live_(live), chart_(new QChart), capacityChart_(new QChart) {
    setObjectName(QStringLiteral("chartWindow"));
    resize(1240, 640);
    chart_->legend()->setAlignment(Qt::AlignTop);
    plot_ = std::make_unique<ChartPlot>(*chart_);
    view_ = new ChartView(chart_, this);
    capacity_ = std::make_unique<CapacityPlot>(*capacityChart_);
    capacityView_ = new QChartView(capacityChart_, this);
    capacityView_->setRenderHint(QPainter::Antialiasing, false);
    // White behind the charts, not a chart's own rounded, shadowed panel,
    // which is painted again under every new piece of line.
    for (auto [chart, view] : {std::pair<QChart*, QChartView*>{chart_, view_}, {capacityChart_, capacityView_}}) {
        chart->setBackgroundVisible(false);
        view->setBackgroundBrush(Qt::white);
    }
    views_ = new QStackedWidget(this);
    views_->addWidget(view_);
    views_->addWidget(capacityView_);
    setCentralWidget(views_);
    buildToolBar();
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    buildCursor();
    buildSummary();

    connect(view_, &ChartView::zoomRequested, this, &ChartWindow::zoom);
    connect(view_, &ChartView::panRequested, this, &ChartWindow::pan);
    connect(view_, &ChartView::hovered, this, &ChartWindow::hover);
    connect(view_, &ChartView::left, this, &ChartWindow::hideCursor);
    // While a recording is open, live readings leave the drawing alone, since history() is then
    // the recording's. They are still in live_ when showLive() returns to it.
    liveChanged_ = live_.changed.subscribe([this] {
        if (!recording_) dataArrived();
    });
    // Started in showEvent(). Each tick draws at most once, however many readings came, and then
    // sets the pace anew, since a zoom or a growing span changes how often drawing is worthwhile.
    connect(&drawTimer_, &QTimer::timeout, this, [this] {
        if (dirty_) refreshNow();
        drawTimer_.setInterval(drawIntervalMs());
    });
    // Looks for rows added to an open recording once a second. It is started by openRecording() or
    // showEvent(), not here.
    fileTimer_.setInterval(1000);
    connect(&fileTimer_, &QTimer::timeout, this, &ChartWindow::readRecordingNow);
    updateTexts();
}

void ChartWindow::buildToolBar() {
    auto* bar = addToolBar(tr("Chart"));
    bar->setMovable(false);
    spanBox_ = new QComboBox(bar);
    spanBox_->setObjectName(QStringLiteral("chartSpan"));
    spanBox_->addItems({tr("1 min"), tr("10 min"), tr("1 h"), tr("Everything")});
    spanBox_->setCurrentIndex(1);
    spanBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    spanBox_->setToolTip(tr("Time span shown while following the newest readings"));
    bar->addWidget(spanBox_);
    // activated comes from the user's choice and not from setCurrentIndex(), so updateSpanBox()
    // can move the box without coming back here. Choosing the own-view entry changes nothing: it
    // merely names the present view.
    connect(spanBox_, &QComboBox::activated, this, [this](int i) {
        if (i < kOwnView) setSpan(static_cast<Span>(i));
    });
    followAction_ = bar->addAction(tr("Follow"));
    followAction_->setCheckable(true);
    followAction_->setChecked(true);
    followAction_->setShortcut(QKeySequence(Qt::Key_F));
    followAction_->setToolTip(tr("Follow the newest readings (F); zooming or dragging pauses it"));
    // triggered, unlike toggled, is not sent by setChecked(). So zoom() and pan() can clear the
    // tick without running setFollowing() and its immediate drawing.
    connect(followAction_, &QAction::triggered, this, [this](bool on) { setFollowing(on); });
    bar->addWidget(figureButton(bar));
    bar->addWidget(viewButton(bar));
    againstBox_ = new QComboBox(bar);
    againstBox_->setObjectName(QStringLiteral("chartAgainst"));
    againstBox_->addItems({tr("Against time"), tr("Against charge (Ah)"), tr("Against energy (Wh)")});
    againstBox_->setToolTip(
        tr("The horizontal axis: time, or the charge or energy since the start (the capacity curve)"));
    // Entry 0 is time, held as no value at all; 1 is charge and 2 energy. setAgainst() maps them
    // back the same way, so the two must change together.
    connect(againstBox_, &QComboBox::activated, this, [this](int i) {
        setAgainst(i == 0 ? std::nullopt : std::optional(i == 1 ? Against::Charge : Against::Energy));
    });
    bar->addWidget(againstBox_);
    bar->addSeparator();

    QAction* open = bar->addAction(tr("Open recording…"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &ChartWindow::openRecordingDialog);
    liveAction_ = bar->addAction(tr("Live readings"));
    liveAction_->setToolTip(tr("Back to the readings of the meter on this computer"));
    connect(liveAction_, &QAction::triggered, this, &ChartWindow::showLive);
    bar->addWidget(exportButton(bar));
}

QToolButton* ChartWindow::figureButton(QWidget* bar) {
    auto* figures = new QToolButton(bar);
    figures->setText(tr("Figures"));
    figures->setPopupMode(QToolButton::InstantPopup);
    auto* figureMenu = new QMenu(figures);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const Channel c = static_cast<Channel>(i);
        QAction* a = figureMenu->addAction(ChartPlot::name(c));
        a->setCheckable(true);
        a->setChecked(plot_->shown(c));
        // toggled is also sent when setShown() sets the tick itself. That second call finds the
        // plot already in the wanted state and returns, which ends the loop.
        connect(a, &QAction::toggled, this, [this, c](bool on) { setShown(c, on); });
        // Bound once, to the markers of each figure's first piece, the one in the legend. The
        // state is read at the click, so menu and legend can be used in turn.
        figureActions_[i] = a;
        // The legend switches a figure too.
        for (QLegendMarker* m : chart_->legend()->markers(plot_->legendSeries(c)))
            connect(m, &QLegendMarker::clicked, this, [this, c] { setShown(c, !plot_->shown(c)); });
    }
    figures->setMenu(figureMenu);
    return figures;
}

QToolButton* ChartWindow::viewButton(QWidget* bar) {
    auto* button = new QToolButton(bar);
    button->setText(tr("View"));
    button->setPopupMode(QToolButton::InstantPopup);
    // Kept in viewMenu_ because buildSummary() adds the summary's switch to it later.
    auto* menu = viewMenu_ = new QMenu(button);
    lanesAction_ = menu->addAction(tr("Lanes"));
    lanesAction_->setCheckable(true);
    lanesAction_->setChecked(true);
    lanesAction_->setToolTip(tr("Each figure in a lane of its own; off: all over the whole plot, each with its axis"));
    connect(lanesAction_, &QAction::toggled, this, &ChartWindow::setLanes);
    elapsedAction_ = menu->addAction(tr("Elapsed time"));
    elapsedAction_->setCheckable(true);
    elapsedAction_->setToolTip(tr("The time axis from the start of the run or recording, instead of the clock"));
    connect(elapsedAction_, &QAction::toggled, this, &ChartWindow::setElapsed);
    menu->setToolTipsVisible(true);
    button->setMenu(menu);
    return button;
}

QToolButton* ChartWindow::exportButton(QWidget* bar) {
    auto* button = new QToolButton(bar);
    button->setText(tr("Export"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    // QT_TR_NOOP marks the filter for translation but passes it on untranslated. The flag is true
    // for the CSV export and false for the two images.
    connect(menu->addAction(tr("Chart as PNG…")), &QAction::triggered, this,
            [this] { exportDialog(false, QT_TR_NOOP("PNG images (*.png)"), ".png"); });
    connect(menu->addAction(tr("Chart as SVG…")), &QAction::triggered, this,
            [this] { exportDialog(false, QT_TR_NOOP("SVG images (*.svg)"), ".svg"); });
    connect(menu->addAction(tr("Shown span as CSV…")), &QAction::triggered, this,
            [this] { exportDialog(true, QT_TR_NOOP("CSV files (*.csv)"), ".csv"); });
    button->setMenu(menu);
    return button;
}

void ChartWindow::buildCursor() {
    // A child of the chart, so its line is set in the chart's coordinates, the same as those of
    // plotArea() in hover().
    cursorLine_ = new QGraphicsLineItem(chart_);
    cursorLine_->setPen(QPen(QColor(0, 0, 0, 110), 1, Qt::DashLine));
    cursorLine_->setZValue(10);
    cursorLine_->hide();
    cursorLabel_ = new QLabel(view_);
    cursorLabel_->setObjectName(QStringLiteral("chartCursor"));
    cursorLabel_->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(255, 255, 255, 225); border: 1px solid #888; padding: 3px; color: black; }"));
    // The label lies over the view near the mouse. Without this it would take the mouse events
    // when the mouse ran onto it, and the view would no longer see the moves.
    cursorLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cursorLabel_->hide();
}

void ChartWindow::buildSummary() {
    // Made without a parent; setWidget() below hands it to the dock, which then owns it.
    summary_ = new SummaryPanel;
    summaryDock_ = new QDockWidget(tr("Summary"), this);
    summaryDock_->setObjectName(QStringLiteral("chartSummaryDock"));
    summaryDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    summaryDock_->setWidget(summary_);
    summaryDock_->setMinimumWidth(230);
    addDockWidget(Qt::RightDockWidgetArea, summaryDock_);
    connect(summary_, &SummaryPanel::scopeChanged, this, &ChartWindow::updateSummary);
    // Shown and hidden from the View menu too.
    QAction* toggle = summaryDock_->toggleViewAction();
    toggle->setText(tr("Summary"));
    viewMenu_->addSeparator();
    viewMenu_->addAction(toggle);
}

ChartWindow::~ChartWindow() = default;

// recording_ and recordingHistory_ are set and cleared together, so testing the one is enough to
// use the other. Don't keep the reference across openRecording() or showLive(), which can destroy
// the recording's history.
const History& ChartWindow::history() const { return recording_ ? *recordingHistory_ : live_.history(); }

// The Unix time in milliseconds of history second 0. With an origin of 1000000, a reading at 2.5 s
// was taken at 1002500.
std::int64_t ChartWindow::origin() const {
    return recording_ ? recording_->timeline().originUnixMs() : live_.originUnixMs();
}

// Just a mark: the next tick of the draw timer draws, so a burst of readings costs one drawing.
// While the window is hidden the mark waits.
void ChartWindow::dataArrived() { dirty_ = true; }

int ChartWindow::drawIntervalMs() const {
    if (against_) return kSlowestDrawMs;  // the whole run again at every drawing
    const auto [t0, t1] = shownSpan();
    return chart::drawIntervalMs(t1 - t0, view_->columns());
}

Timeline ChartWindow::timeline() const {
    const History& h = history();
    // A followed span ends on whole steps of the time the axis shows.
    const double clock = static_cast<double>(origin()) / 1000;
    // The last value is what is added to history seconds to get the time on the axis. If the run's
    // first reading is at 12 s, elapsed time adds -12, and history second 72 reads as 60; on the
    // clock it adds the origin in seconds.
    return {h.empty(), h.firstTime(), h.lastTime(), elapsed_ ? -h.firstTime() : clock};
}

// One offset from UTC serves the whole axis, the one in force at the newest reading, or at the
// origin when there is none. Two hours ahead of UTC gives 7200.
TimeScale ChartWindow::timeScale() const {
    const double newest = history().empty() ? 0 : history().lastTime();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(origin() + std::llround(newest * 1000));
    return {elapsed_, history().firstTime(), static_cast<double>(at.offsetFromUtc())};
}

// Worked out anew at each call from the present timeline, so a followed view moves on as readings
// arrive without anyone updating it.
TimeAxisSpan ChartWindow::shown() const { return viewport_.shown(timeline()); }

std::pair<double, double> ChartWindow::shownSpan() const {
    const TimeAxisSpan s = shown();
    return {s.t0, s.t1};
}

// The span is set before following is turned on, as setFollowing() draws at once. Picking a span
// therefore also ends a view of the user's own.
void ChartWindow::setSpan(Span span) {
    viewport_.setSpan(kSpans[static_cast<int>(span)]);
    spanBox_->setCurrentIndex(static_cast<int>(span));
    setFollowing(true);
}

void ChartWindow::setFollowing(bool on) {
    viewport_.setFollowing(on, timeline());
    followAction_->setChecked(on);
    refreshNow();
}

void ChartWindow::setShown(Channel c, bool shown) {
    if (plot_->shown(c) == shown) return;
    plot_->setShown(c, shown);
    figureActions_[index(c)]->setChecked(shown);
    refreshNow();
}

// Setting the tick sends toggled, which calls this again. That inner call finds the tick set,
// changes the plot and draws; the outer one then sees the plot as wanted and returns, so there is
// one drawing. When the menu itself was used, the tick is already right and this call does the
// work. setElapsed() works the same way.
void ChartWindow::setLanes(bool on) {
    lanesAction_->setChecked(on);
    if (plot_->lanes() == on) return;
    plot_->setLanes(on);
    refreshNow();
}

void ChartWindow::setElapsed(bool on) {
    elapsedAction_->setChecked(on);
    if (elapsed_ == on) return;
    elapsed_ = on;
    refreshNow();
}

// No value means against time.
void ChartWindow::setAgainst(std::optional<Against> against) {
    againstBox_->setCurrentIndex(!against ? 0 : *against == Against::Charge ? 1 : 2);
    against_ = against;
    views_->setCurrentWidget(against ? static_cast<QWidget*>(capacityView_) : view_);
    // Spans and following are the time axis's.
    spanBox_->setEnabled(!against);
    followAction_->setEnabled(!against);
    // Drops the remembered mouse place as well, so that returning to the time axis doesn't bring
    // back a cursor from before the switch.
    hideCursor();
    refreshNow();
    // Takes up the new pace now instead of after the tick still running. On a stopped timer this
    // sets the interval without starting it.
    drawTimer_.setInterval(drawIntervalMs());
}

// The viewport changes at once and only the drawing waits, so several wheel steps before one
// drawing add up, each starting from the view the last one left.
void ChartWindow::zoom(double factor, double at) {
    viewport_.zoom(factor, at, timeline());
    followAction_->setChecked(false);
    refreshSoon();
}

void ChartWindow::pan(double fraction) {
    viewport_.pan(fraction, timeline());
    followAction_->setChecked(false);
    refreshSoon();
}

void ChartWindow::refreshSoon() {
    // Mouse moves come faster than a big recording draws: one drawing for
    // all the moves that arrived meanwhile.
    if (refreshPending_) return;
    refreshPending_ = true;
    // The flag is cleared before drawing, so a move arriving afterwards can ask for a new one.
    // With this as the context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        refreshNow();
    });
}

void ChartWindow::refreshNow() {
    dirty_ = false;
    if (against_) {
        // At least one column, as the plot area can still have no width before the chart is laid
        // out.
        capacity_->draw(history(), *against_, std::max(1, static_cast<int>(capacityChart_->plotArea().width())));
    } else {
        const TimeAxisSpan s = shown();
        // Drawn before hover(), so the cursor's line uses the plot area as it is after the
        // drawing. The stored place is a fraction of the width, so the cursor's time is worked out
        // again for the new span.
        plot_->draw(history(), s.t0, s.t1, view_->columns(), origin(), timeScale());
        // The mouse stays where it was while the chart moves under it.
        if (hoverAt_) hover(hoverAt_->first, hoverAt_->second);
    }
    updateTexts();
    summarySoon();
}

void ChartWindow::summarySoon() {
    // Laying the summary's text out again costs more than a drawing: it
    // follows the readings a second at a time, the span shown at once.
    const History& h = history();
    // What the summary depends on. The span stays empty when the whole run is summed up, so
    // zooming then doesn't count as a change.
    SummaryKey key{&h, summary_->scope(), against_.has_value(), {}, h.empty() ? 0 : h.lastTime()};
    if (key.scope == SummaryPanel::Scope::Span && !against_) key.span = shownSpan();
    // Skips the update if source, scope and span are the same and less than a second of readings
    // has been added: summed up at 100.0 s, a newest reading at 100.9 s is skipped and one at
    // 101.0 s is not. A newest time that went back counts as a change.
    if (summarised_ && summarised_->history == key.history && summarised_->scope == key.scope &&
        summarised_->capacity == key.capacity && summarised_->span == key.span && key.newest >= summarised_->newest &&
        key.newest - summarised_->newest < 1)
        return;
    summarised_ = key;
    updateSummary();
}

QString ChartWindow::cursorText(double t) const {
    QStringList lines;
    lines << QDateTime::fromMSecsSinceEpoch(origin() + std::llround(t * 1000))
                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (elapsed_ && !history().empty())
        lines << tr("Elapsed: %1").arg(QString::fromStdString(summary::durationText(t - history().firstTime(), true)));
    const auto at = history().at(t);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const Channel c = static_cast<Channel>(i);
        if (!plot_->shown(c)) continue;
        // No reading at this time and a reading that lacks this figure both end as NaN, and so as
        // the same text.
        const float v = at ? at->second[i] : std::numeric_limits<float>::quiet_NaN();
        lines << ChartPlot::name(c) + QStringLiteral(": ") +
                     (std::isnan(v) ? tr("no reading") : valueText(v, channelInfo(c).unit));
    }
    return lines.join(QChar('\n'));
}

// at is a fraction of the plot's width, pos a place in the view. With 100 to 700 s shown, 0.25 is
// 100 + 0.25 * 600 = 250 s. Also called by refreshNow() with the stored values.
void ChartWindow::hover(double at, QPoint pos) {
    hoverAt_ = {at, pos};
    const auto [t0, t1] = shownSpan();
    cursorLabel_->setText(cursorText(t0 + at * (t1 - t0)));
    // Must come before the width and height are read below, which would else be those of the
    // previous text.
    cursorLabel_->adjustSize();
    QPoint place = pos + QPoint(14, 14);
    // Flips to the other side of the mouse when the label would stick out: in a view 800 wide, a
    // 150 wide label at x 700 would end at 864, so it goes to 700 - 14 - 150 = 536.
    if (place.x() + cursorLabel_->width() > view_->width()) place.rx() = pos.x() - 14 - cursorLabel_->width();
    if (place.y() + cursorLabel_->height() > view_->height()) place.ry() = pos.y() - 14 - cursorLabel_->height();
    cursorLabel_->move(place);
    cursorLabel_->show();
    const QRectF area = chart_->plotArea();
    const double x = area.left() + at * area.width();
    cursorLine_->setLine(x, area.top(), x, area.bottom());
    cursorLine_->show();
}

void ChartWindow::hideCursor() {
    // Otherwise the next refreshNow() would show the cursor again.
    hoverAt_.reset();
    cursorLabel_->hide();
    cursorLine_->hide();
}

// Reads into new objects and swaps them in only after the read succeeds, so a file that fails
// leaves the present view untouched. The first read runs here, with the window waiting for it.
// error may be null.
bool ChartWindow::openRecording(const QString& path, QString* error) {
    auto h = std::make_unique<History>(History::recordingTiers());
    auto feed = std::make_unique<RecordingFeed>(QFile::encodeName(path).toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = feed->readMore(*h);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        if (error) *error = QString::fromStdString(feed->error());
        return false;
    }
    recordingHistory_ = std::move(h);
    recording_ = std::move(feed);
    // The key compares histories by address, and a new one may get the address of one just freed.
    // Forgetting the key forces a new summary.
    summarised_.reset();
    // A hidden window doesn't poll the file; showEvent() starts the timer later.
    if (isVisible()) fileTimer_.start();
    setSpan(Span::Everything);
    return true;
}

void ChartWindow::readRecordingNow() {
    if (!recording_) return;
    const auto before = recording_->rows();
    if (!recording_->readMore(*recordingHistory_)) {
        // What was read so far stays on show. The polling ends until the window is shown again or
        // a recording is opened, and updateTexts() leaves the message standing while the feed has
        // an error.
        fileTimer_.stop();
        status_->setText(QString::fromStdString(recording_->error()));
        return;
    }
    // A poll that found no new rows causes no drawing.
    if (recording_->rows() != before) dirty_ = true;
}

// The timer stops before the feed goes. setSpan() comes last because it draws, and by then
// history() must be the live one again.
void ChartWindow::showLive() {
    fileTimer_.stop();
    recording_.reset();
    recordingHistory_.reset();
    summarised_.reset();
    setSpan(Span::TenMinutes);
}

QString ChartWindow::title() const {
    return recording_ ? QFileInfo(QString::fromStdString(recording_->path())).fileName() : tr("Live");
}

void ChartWindow::updateTexts() {
    liveAction_->setEnabled(recording_ != nullptr);
    summary_->setRecording(recording_ != nullptr);
    if (recording_) {
        const QString name = title();
        setWindowTitle(tr("Chart — %1").arg(name));
        QString text = tr("%1: rows read: %Ln", nullptr, static_cast<int>(recording_->rows())).arg(name);
        if (recording_->badLines() > 0)
            text += QStringLiteral("; ") + tr("lines skipped: %Ln", nullptr, static_cast<int>(recording_->badLines()));
        if (recording_->error().empty()) status_->setText(text);
    } else {
        setWindowTitle(tr("Chart — live readings"));
        status_->setText(tr("Readings since start-up: %Ln", nullptr, static_cast<int>(live_.history().count())));
    }
    updateSpanBox();
}

QString ChartWindow::spanText() const { return spanBox_->currentText(); }

void ChartWindow::updateSpanBox() {
    if (viewport_.following()) {
        if (spanBox_->count() > kOwnView) spanBox_->removeItem(kOwnView);
        // Exact comparison works because setSpan() stores these very values. A span not among them
        // gives index 4, and the box is left as it is.
        const int followed =
            static_cast<int>(std::find(std::begin(kSpans), std::end(kSpans), viewport_.span()) - std::begin(kSpans));
        if (followed < kOwnView && spanBox_->currentIndex() != followed) spanBox_->setCurrentIndex(followed);
        return;
    }
    // Zoomed or panned: the span box says so, with how much is shown.
    const auto [t0, t1] = shownSpan();
    const double width = t1 - t0;
    // Each unit is kept up to two of the next, to three significant digits: 90 s reads 90 s, 5400
    // s reads 90 min, 7200 s reads 2 h and 172800 s reads 2 d.
    const QString amount = width < 120      ? tr("%1 s").arg(QString::number(width, 'g', 3))
                           : width < 7200   ? tr("%1 min").arg(QString::number(width / 60, 'g', 3))
                           : width < 172800 ? tr("%1 h").arg(QString::number(width / 3600, 'g', 3))
                                            : tr("%1 d").arg(QString::number(width / 86400, 'g', 3));
    const QString text = tr("Own view: %1").arg(amount);
    // Added the first time the view leaves the fixed spans and then just renamed, and only if the
    // text differs, so redrawing an unchanged view doesn't touch the entry.
    if (spanBox_->count() <= kOwnView)
        spanBox_->addItem(text);
    else if (spanBox_->itemText(kOwnView) != text)
        spanBox_->setItemText(kOwnView, text);
    spanBox_->setCurrentIndex(kOwnView);
}

// A capacity curve covers the whole run, so it gets the run's summary whatever scope the panel
// has. summaryHeading() tests the same condition; change both together, or the heading would name
// the wrong stretch.
summary::RunSummary ChartWindow::summary() const {
    if (summary_->scope() == SummaryPanel::Scope::Run || against_)
        return recording_ ? recording_->summary() : live_.runSummary();
    const auto [t0, t1] = shownSpan();
    return spanSummary(history(), t0, t1);
}

QString ChartWindow::summaryHeading() const {
    if (summary_->scope() == SummaryPanel::Scope::Span && !against_) return tr("%1: the span shown").arg(title());
    return recording_ ? tr("%1: the whole recording").arg(title()) : tr("Live: the whole run");
}

void ChartWindow::updateSummary() { summary_->showSummary(summary(), origin(), summaryHeading()); }

// Worked out afresh, so it can be up to a second of readings ahead of the panel, which
// summarySoon() holds back.
QString ChartWindow::summaryText() const { return SummaryPanel::textOf(summary(), origin(), summaryHeading()); }

// Draws at once to catch up with what came while the window was hidden, and starts the timer at
// the pace of the span now shown.
void ChartWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    refreshNow();
    drawTimer_.start(drawIntervalMs());
    if (recording_) fileTimer_.start();
}

// Nothing is drawn or read from a file while hidden. Live readings still set dirty_.
void ChartWindow::hideEvent(QHideEvent* e) {
    drawTimer_.stop();
    fileTimer_.stop();
    QMainWindow::hideEvent(e);
}

}  // namespace pm48::chart
