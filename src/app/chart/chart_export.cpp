// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window's exports and file dialogs: a picture (PNG or SVG) with a
// title, the span and its date, the figures shown and the summary; the span's
// readings as CSV with the summary in a text file beside it; and the folder
// the dialogs start in, the one used last, kept across runs.
#include <QApplication>
#include <QChartView>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLegendMarker>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QSvgGenerator>

#include "app/chart/chart_view.h"
#include "app/chart/chart_window.h"
#include "chart/span_csv.h"

namespace pm48::chart {

namespace {

constexpr int kHeaderHeight = 58;   // px above the chart: the title and the span
constexpr int kSummaryWidth = 320;  // px beside it: the summary
constexpr char kFolderKey[] = "chart/folder";

QSettings settings() { return QSettings(QStringLiteral("pm48"), QStringLiteral("pm48")); }

// The folder a dialog starts in: the one used last, else the documents
// folder where there is one, else home.
QString startFolder() {
    const QString last = settings().value(QLatin1String(kFolderKey)).toString();
    if (!last.isEmpty() && QDir(last).exists()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void rememberFolder(const QString& file) {
    settings().setValue(QLatin1String(kFolderKey), QFileInfo(file).absolutePath());
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        if (error) *error = ChartWindow::tr("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The summary beside an export of this name: chart.csv, chart.summary.txt.
QString summaryPathFor(const QString& path) {
    const QFileInfo f(path);
    return f.dir().filePath(f.completeBaseName() + QStringLiteral(".summary.txt"));
}

}  // namespace

std::pair<double, double> ChartWindow::exportedSpan() const {
    // Against capacity the whole run is drawn; against time, the span shown.
    if (against_) return {history().firstTime(), history().lastTime()};
    return shownSpan();
}

QString ChartWindow::spanLine() const {
    const auto [t0, t1] = exportedSpan();
    const auto at = [&](double t) { return QDateTime::fromMSecsSinceEpoch(origin() + std::llround(t * 1000)); };
    const QDateTime from = at(t0), to = at(t1);
    const QString day = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QString end = to.toString(from.date() == to.date() ? QStringLiteral("HH:mm:ss") : day);
    return tr("%1 to %2").arg(from.toString(day), end);
}

QSize ChartWindow::pictureSize() const {
    const QSize chart = views_->currentWidget()->size();
    return {chart.width() + kSummaryWidth, chart.height() + kHeaderHeight};
}

void ChartWindow::paintPicture(QPainter& painter, QSize size) const {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setPen(Qt::black);
    QFont font = this->font();
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(font.pointSizeF() * 1.4);
    painter.setFont(bold);
    painter.drawText(QRect(16, 6, size.width() - 32, 28), Qt::AlignLeft | Qt::AlignVCenter, title());
    painter.setFont(font);
    painter.drawText(QRect(16, 32, size.width() - 32, 20), Qt::AlignLeft | Qt::AlignVCenter, spanLine());
    auto* view = static_cast<QGraphicsView*>(views_->currentWidget());
    const QRectF target(0, kHeaderHeight, view->width(), view->height());
    view->render(&painter, target, view->viewport()->rect());
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect box(view->width() + 8, kHeaderHeight + 40, kSummaryWidth - 24, size.height() - kHeaderHeight - 48);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, summaryText());
}

bool ChartWindow::exportImage(const QString& path, QString* error) {
    refreshNow();
    hideCursor();
    // Only the figures shown in the legend, while the picture is made.
    std::vector<QLegendMarker*> hidden;
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const Channel c = static_cast<Channel>(i);
        if (plot_->shown(c)) continue;
        for (QLegendMarker* m : chart_->legend()->markers(plot_->legendSeries(c))) {
            m->setVisible(false);
            hidden.push_back(m);
        }
    }
    // The legend lays itself out later, also when the drawing added pieces of line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize size = pictureSize();
    bool ok;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title() + QStringLiteral(" — ") + spanLine());
        svg.setDescription(summaryText());
        QPainter painter;
        ok = painter.begin(&svg);
        if (ok) {
            paintPicture(painter, size);
            ok = painter.end();
        }
    } else {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        paintPicture(painter, size);
        painter.end();
        ok = image.save(path, "PNG");
    }
    for (QLegendMarker* m : hidden) m->setVisible(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!ok && error) *error = tr("%1 could not be written").arg(path);
    return ok;
}

bool ChartWindow::exportCsv(const QString& path, QString* error) {
    const auto [t0, t1] = exportedSpan();
    std::vector<Channel> shown;
    for (std::size_t i = 0; i < kChannelCount; ++i)
        if (plot_->shown(static_cast<Channel>(i))) shown.push_back(static_cast<Channel>(i));
    const std::string text = spanCsv(history(), t0, t1, origin(), shown, history().firstTime());
    const QString summary =
        title() + QStringLiteral(", ") + spanLine() + QStringLiteral("\n\n") + summaryText() + QStringLiteral("\n");
    return writeFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())), error) &&
           writeFile(summaryPathFor(path), summary.toUtf8(), error);
}

void ChartWindow::openRecordingDialog() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open recording"), startFolder(),
                                                      tr("Recordings (*.csv *.jsonl);;All files (*)"));
    if (path.isEmpty()) return;
    rememberFolder(path);
    QString error;
    if (!openRecording(path, &error))
        QMessageBox::warning(this, tr("Open recording"), tr("The recording cannot be opened: %1").arg(error));
}

void ChartWindow::exportDialog(bool csv, const char* filter, const char* suffix) {
    const QString stem = startFolder() + QStringLiteral("/pm48-chart-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                         QLatin1String(suffix);
    const QString path = QFileDialog::getSaveFileName(this, tr("Export"), stem, tr(filter));
    if (path.isEmpty()) return;
    rememberFolder(path);
    QString error;
    if (!(csv ? exportCsv(path, &error) : exportImage(path, &error))) QMessageBox::warning(this, tr("Export"), error);
}

}  // namespace pm48::chart
