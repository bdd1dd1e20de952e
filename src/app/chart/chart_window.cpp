// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart/chart_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QLabel>
#include <QLegendMarker>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSvgGenerator>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/chart/chart_view.h"
#include "chart/draw_pace.h"
#include "chart/span_csv.h"

namespace pm48::chart {

namespace {

constexpr double kSpans[] = {60, 600, 3600, Viewport::kEverything};

QString valueText(float v, std::string_view unit) {
    return QString::number(static_cast<double>(v), 'g', 6) + QChar(' ') +
           QString::fromUtf8(unit.data(), static_cast<int>(unit.size()));
}

}  // namespace

ChartWindow::ChartWindow(LiveHistory& live, QWidget* parent)
    : QMainWindow(parent, Qt::Window), live_(live), chart_(new QChart) {
    setObjectName(QStringLiteral("chartWindow"));
    resize(1000, 600);
    chart_->legend()->setAlignment(Qt::AlignTop);
    plot_ = std::make_unique<ChartPlot>(*chart_);
    view_ = new ChartView(chart_, this);
    // White behind the chart, not the chart's own rounded, shadowed panel,
    // which is painted again under every new piece of line.
    chart_->setBackgroundVisible(false);
    view_->setBackgroundBrush(Qt::white);
    setCentralWidget(view_);
    buildToolBar();
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    buildCursor();

    connect(view_, &ChartView::zoomRequested, this, &ChartWindow::zoom);
    connect(view_, &ChartView::panRequested, this, &ChartWindow::pan);
    connect(view_, &ChartView::hovered, this, &ChartWindow::hover);
    connect(view_, &ChartView::left, this, &ChartWindow::hideCursor);
    liveChanged_ = live_.changed.subscribe([this] {
        if (!recording_) dataArrived();
    });
    connect(&drawTimer_, &QTimer::timeout, this, [this] {
        if (dirty_) refreshNow();
        drawTimer_.setInterval(drawIntervalMs());
    });
    fileTimer_.setInterval(1000);
    connect(&fileTimer_, &QTimer::timeout, this, &ChartWindow::readRecordingNow);
    updateTexts();
}

void ChartWindow::buildToolBar() {
    auto* bar = addToolBar(tr("Chart"));
    bar->setMovable(false);
    spanBox_ = new QComboBox(bar);
    spanBox_->addItems({tr("1 min"), tr("10 min"), tr("1 h"), tr("Everything")});
    spanBox_->setCurrentIndex(1);
    spanBox_->setToolTip(tr("Time span shown while following the newest readings"));
    bar->addWidget(spanBox_);
    connect(spanBox_, &QComboBox::activated, this, [this](int i) { setSpan(static_cast<Span>(i)); });
    followAction_ = bar->addAction(tr("Follow"));
    followAction_->setCheckable(true);
    followAction_->setChecked(true);
    followAction_->setShortcut(QKeySequence(Qt::Key_F));
    followAction_->setToolTip(tr("Follow the newest readings (F); zooming or dragging pauses it"));
    connect(followAction_, &QAction::triggered, this, [this](bool on) { setFollowing(on); });
    bar->addWidget(figureButton(bar));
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
        connect(a, &QAction::toggled, this, [this, c](bool on) { setShown(c, on); });
        figureActions_[i] = a;
        // The legend switches a figure too.
        for (QLegendMarker* m : chart_->legend()->markers(plot_->legendSeries(c)))
            connect(m, &QLegendMarker::clicked, this, [this, c] { setShown(c, !plot_->shown(c)); });
    }
    figures->setMenu(figureMenu);
    return figures;
}

QToolButton* ChartWindow::exportButton(QWidget* bar) {
    auto* button = new QToolButton(bar);
    button->setText(tr("Export"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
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
    cursorLine_ = new QGraphicsLineItem(chart_);
    cursorLine_->setPen(QPen(QColor(0, 0, 0, 110), 1, Qt::DashLine));
    cursorLine_->setZValue(10);
    cursorLine_->hide();
    cursorLabel_ = new QLabel(view_);
    cursorLabel_->setObjectName(QStringLiteral("chartCursor"));
    cursorLabel_->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(255, 255, 255, 225); border: 1px solid #888; padding: 3px; color: black; }"));
    cursorLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cursorLabel_->hide();
}

ChartWindow::~ChartWindow() = default;

const History& ChartWindow::history() const { return recording_ ? *recordingHistory_ : live_.history(); }

std::int64_t ChartWindow::origin() const {
    return recording_ ? recording_->timeline().originUnixMs() : live_.originUnixMs();
}

void ChartWindow::dataArrived() { dirty_ = true; }

int ChartWindow::drawIntervalMs() const {
    const auto [t0, t1] = shownSpan();
    return chart::drawIntervalMs(t1 - t0, view_->columns());
}

Timeline ChartWindow::timeline() const {
    const History& h = history();
    // A followed span ends on whole steps of the time the axis shows.
    const double clock = static_cast<double>(origin()) / 1000;
    return {h.empty(), h.firstTime(), h.lastTime(), elapsed_ ? -h.firstTime() : clock};
}

TimeScale ChartWindow::timeScale() const {
    const double newest = history().empty() ? 0 : history().lastTime();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(origin() + std::llround(newest * 1000));
    return {elapsed_, history().firstTime(), static_cast<double>(at.offsetFromUtc())};
}

TimeAxisSpan ChartWindow::shown() const { return viewport_.shown(timeline()); }

std::pair<double, double> ChartWindow::shownSpan() const {
    const TimeAxisSpan s = shown();
    return {s.t0, s.t1};
}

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
    QTimer::singleShot(0, this, [this] {
        refreshPending_ = false;
        refreshNow();
    });
}

void ChartWindow::refreshNow() {
    dirty_ = false;
    const TimeAxisSpan s = shown();
    plot_->draw(history(), s.t0, s.t1, view_->columns(), origin(), timeScale());
    updateTexts();
}

QString ChartWindow::cursorText(double t) const {
    QStringList lines;
    lines << QDateTime::fromMSecsSinceEpoch(origin() + std::llround(t * 1000)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const auto at = history().at(t);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const Channel c = static_cast<Channel>(i);
        if (!plot_->shown(c)) continue;
        const float v = at ? at->second[i] : std::numeric_limits<float>::quiet_NaN();
        lines << ChartPlot::name(c) + QStringLiteral(": ") + (std::isnan(v) ? tr("no reading") : valueText(v, channelInfo(c).unit));
    }
    return lines.join(QChar('\n'));
}

void ChartWindow::hover(double at, QPoint pos) {
    const auto [t0, t1] = shownSpan();
    cursorLabel_->setText(cursorText(t0 + at * (t1 - t0)));
    cursorLabel_->adjustSize();
    QPoint place = pos + QPoint(14, 14);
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
    cursorLabel_->hide();
    cursorLine_->hide();
}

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
    if (isVisible()) fileTimer_.start();
    setSpan(Span::Everything);
    return true;
}

void ChartWindow::readRecordingNow() {
    if (!recording_) return;
    const auto before = recording_->rows();
    if (!recording_->readMore(*recordingHistory_)) {
        fileTimer_.stop();
        status_->setText(QString::fromStdString(recording_->error()));
        return;
    }
    if (recording_->rows() != before) dirty_ = true;
}

void ChartWindow::showLive() {
    fileTimer_.stop();
    recording_.reset();
    recordingHistory_.reset();
    setSpan(Span::TenMinutes);
}

void ChartWindow::updateTexts() {
    liveAction_->setEnabled(recording_ != nullptr);
    if (recording_) {
        const QString name = QFileInfo(QString::fromStdString(recording_->path())).fileName();
        setWindowTitle(tr("Chart — %1").arg(name));
        QString text = tr("%1: rows read: %Ln", nullptr, static_cast<int>(recording_->rows())).arg(name);
        if (recording_->badLines() > 0)
            text += QStringLiteral("; ") + tr("lines skipped: %Ln", nullptr, static_cast<int>(recording_->badLines()));
        if (recording_->error().empty()) status_->setText(text);
    } else {
        setWindowTitle(tr("Chart — live readings"));
        status_->setText(tr("Readings since start-up: %Ln", nullptr, static_cast<int>(live_.history().count())));
    }
}

bool ChartWindow::exportImage(const QString& path, QString* error) {
    refreshNow();
    // The legend lays itself out later when the drawing added pieces of line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    hideCursor();
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(view_->size());
        svg.setViewBox(QRect(QPoint(0, 0), view_->size()));
        svg.setTitle(windowTitle());
        QPainter painter;
        if (!painter.begin(&svg)) {
            if (error) *error = tr("%1 could not be written").arg(path);
            return false;
        }
        view_->render(&painter);
        painter.end();
        return true;
    }
    if (!view_->grab().save(path, "PNG")) {
        if (error) *error = tr("%1 could not be written").arg(path);
        return false;
    }
    return true;
}

bool ChartWindow::exportCsv(const QString& path, QString* error) {
    const auto [t0, t1] = shownSpan();
    std::vector<Channel> shown;
    for (std::size_t i = 0; i < kChannelCount; ++i)
        if (plot_->shown(static_cast<Channel>(i))) shown.push_back(static_cast<Channel>(i));
    const std::string text = spanCsv(history(), t0, t1, origin(), shown);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.flush()) {
        if (error) *error = tr("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void ChartWindow::openRecordingDialog() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open recording"), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        tr("Recordings (*.csv *.jsonl);;All files (*)"));
    if (path.isEmpty()) return;
    QString error;
    if (!openRecording(path, &error))
        QMessageBox::warning(this, tr("Open recording"), tr("The recording cannot be opened: %1").arg(error));
}

void ChartWindow::exportDialog(bool csv, const char* filter, const char* suffix) {
    const QString stem = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/pm48-chart-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1String(suffix);
    const QString path = QFileDialog::getSaveFileName(this, tr("Export"), stem, tr(filter));
    if (path.isEmpty()) return;
    QString error;
    if (!(csv ? exportCsv(path, &error) : exportImage(path, &error)))
        QMessageBox::warning(this, tr("Export"), error);
}

void ChartWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    refreshNow();
    drawTimer_.start(drawIntervalMs());
    if (recording_) fileTimer_.start();
}

void ChartWindow::hideEvent(QHideEvent* e) {
    drawTimer_.stop();
    fileTimer_.stop();
    QMainWindow::hideEvent(e);
}

}  // namespace pm48::chart
