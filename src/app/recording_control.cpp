// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recording_control.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdlib>

#include "app/message_place.h"
#include "app/record_dialog.h"
#include "app/recording_folder.h"
#include "record/row_format.h"

namespace pm48::app {

// Ties the menu entries to two independent jobs, a recording of readings and a raw capture, each
// with its own file sink. A reading from the subscription goes to the recorder while there is one,
// and its time is kept for copying. start() and startCapture() open the sink first, then make the
// writer, listen for its failure and start it. Title and menu are derived from recording() and
// capturing(), so whatever changes these calls updateTitle() and updateActions() afterwards.
// Failures to open or write meet in failed().
RecordingControl::RecordingControl(View& view, Program& program, record::ObservedBackend& backend,
                                   record::Readings& readings, WindowMenu& menu, record::RecorderClocks clocks)
    : view_(view),
      program_(program),
      backend_(backend),
      readings_(readings),
      clocks_(std::move(clocks)),
      baseTitle_(view.windowTitle()) {
    recordAction =
        menu.addEntry(tr("Record readings…"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { askAndRecord(); });
    stopAction =
        menu.addEntry(tr("Stop recording"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [this] { stop(); });
    copyAction = menu.addEntry(tr("Copy readings"), QKeySequence::Copy, [this] { copyReadings(); });
    menu.addSeparator();
    captureAction = menu.addEntry(tr("Capture raw stream…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                                  [this] { askAndCapture(); });

    // Red, as the line that names a port the user may not open, but white on
    // a red box of its own: it lies over the panel's caption, and over the
    // start-up view's texts, and reads the same over either.
    errorLine_ = new QLabel(&view_);
    errorLine_->setStyleSheet(
        QStringLiteral("QLabel { color: #FFFFFF; background-color: #B00000; border-radius: 3px; padding: 3px 6px; }"));
    errorLine_->setWordWrap(true);
    errorLine_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    errorLine_->setFont(QApplication::font());  // the desktop's, as the message box's
    markAsError(*errorLine_);
    errorLine_->hide();
    view_.installEventFilter(this);
    placeErrorLine();

    reading_ = readings_.reading.subscribe([this](const record::Reading& r) {
        // A reading may be handed over late, so its time is the clock less the delay: at 10000 ms
        // and 40 ms late it is 9960.
        latestWallMs_ = clocks_.wallMs() - readings_.lateByMs();
        if (recorder_) recorder_->add(r, readings_.lateByMs());
        // Only the first reading changes what the menu offers; later frames skip the update.
        if (!copyAction->isEnabled()) updateActions();
    });
    // Periods end and the file is synced between frames too.
    poll_.setInterval(250);
    // This call is not held back by the title's time limit, so rows skipped by rowWritten still
    // get shown when no further row comes.
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (recorder_) recorder_->poll();
        updateTitle();
    });
    updateActions();
    // Last in the constructor: start() uses the error line, the timer and the actions made above.
    if (const char* file = std::getenv("PM48_RECORD_FILE"); file && *file) start(QString::fromLocal8Bit(file), 0, true);
}

// Both are finished here, while the sinks they write to still exist.
RecordingControl::~RecordingControl() {
    // The window is closing: the last rows are synced.
    if (recorder_) recorder_->finish();
    if (capture_) capture_->finish();
}

void RecordingControl::askAndCapture() {
    // One menu entry serves both ways; updateActions() changes its caption to match.
    if (capturing()) {
        stopCapture();
        return;
    }
    QString folder = recordingFolder();
    QString name =
        QStringLiteral("pm48-%1.scn").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString path = QFileDialog::getSaveFileName(&view_, tr("Capture raw stream"), QDir(folder).filePath(name),
                                                tr("Replay scripts (*.scn)"));
    if (!path.isEmpty()) startCapture(path);  // the dialog asked before a file was replaced
}

// Returns false without a message when a capture already runs. An existing file is replaced
// without asking here, so a caller has to settle that beforehand.
bool RecordingControl::startCapture(const QString& path) {
    if (capturing()) return false;
    auto opened = record::FileSink::open(QDir::toNativeSeparators(path).toStdString(), record::OpenMode::Replace,
                                         record::Format::Csv);
    if (opened.status != record::FileSink::Opened::Status::Ok) {
        failed(QString::fromStdString(opened.error));
        return false;
    }
    errorLine_->hide();
    captureSink_ = std::move(opened.sink);
    capture_ = std::make_unique<record::RawCapture>(program_, backend_, *captureSink_, clocks_.wallMs);
    // Subscribed before start(), so a failure during the start is reported too.
    captureFailed_ = capture_->failed.subscribe([this](const std::string& e) { failed(QString::fromStdString(e)); });
    capture_->start();
    updateTitle();
    updateActions();
    // Asked again after start(): a capture that ended during it gives false.
    return capturing();
}

void RecordingControl::stopCapture() {
    if (!capturing()) return;
    capture_->finish();
    updateTitle();
    updateActions();
}

void RecordingControl::askAndRecord() {
    if (recording()) return;
    // The dialog is made once and kept, so the chosen interval is still set the next time, while
    // the path gets a new name for the moment. Connecting only here keeps one acceptance from
    // starting twice.
    if (!dialog_) {
        dialog_ = new RecordDialog(&view_);
        connect(dialog_, &QDialog::accepted, this,
                [this] { start(dialog_->path(), dialog_->everyMs(), dialog_->replace()); });
    } else {
        dialog_->setPath(RecordDialog::defaultPath());
    }
    // open() returns at once; the recording starts later, from the accepted signal.
    dialog_->open();
}

bool RecordingControl::start(const QString& path, std::int64_t everyMs, bool replace) {
    if (recording()) return false;
    const std::string file = QDir::toNativeSeparators(path).toStdString();
    // The format follows from the path; a name that tells none is written as CSV.
    const record::Format format = record::formatOfPath(file).value_or(record::Format::Csv);
    // Without leave to replace, the file is opened as New, whatever the dialog found earlier.
    auto opened = record::FileSink::open(file, replace ? record::OpenMode::Replace : record::OpenMode::New, format);
    if (opened.status != record::FileSink::Opened::Status::Ok) {
        failed(QString::fromStdString(opened.error));
        return false;
    }
    errorLine_->hide();
    sink_ = std::move(opened.sink);
    recorder_ = std::make_unique<record::Recorder>(*sink_, clocks_,
                                                   record::RecorderOptions{.format = format, .everyMs = everyMs});
    failed_ = recorder_->failed.subscribe([this](const std::string& e) { failed(QString::fromStdString(e)); });
    // Rows can come faster than a title is worth redrawing, hence the call that may be skipped.
    rowWritten_ = recorder_->rowWritten.subscribe([this](std::int64_t) { updateTitle(true); });
    recorder_->start();
    if (recorder_->recording()) poll_.start();
    updateTitle();
    updateActions();
    return recorder_->recording();
}

void RecordingControl::stop() {
    if (!recording()) return;
    // Has to come before finish(), while the recorder still takes rows.
    readings_.takeWaiting();  // a frame the line ended on is the last row
    recorder_->finish();
    poll_.stop();
    updateTitle();
    updateActions();
}

// Before the first reading the clipboard keeps what it holds. The time copied is that of the
// reading, not of the copying.
void RecordingControl::copyReadings() {
    const auto& latest = readings_.latest();
    if (!latest) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(record::tabSeparated(*latest, latestWallMs_)));
}

void RecordingControl::failed(const QString& text) {
    poll_.stop();
    const QString line = tr("Recording stopped: %1").arg(text);
    errorLine_->setText(line);
    errorLine_->show();
    errorLine_->raise();
    // Placed after the text is set, because the height depends on how the text wraps. The line
    // stays until a later start opens its file.
    placeErrorLine();
    // Not modal to the program: the meter view goes on while the box is up.
    auto* box = new QMessageBox(QMessageBox::Critical, tr("Recording stopped"), line, QMessageBox::Ok, &view_);
    // Each failure makes a new box, which deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    updateTitle();
    updateActions();
}

void RecordingControl::updateTitle(bool whenDue) {
    // -1 means no recording, which is different from a recording with 0 rows.
    const std::int64_t rows = recording() ? recorder_->rows() : -1;
    if (rows == titleRows_ && capturing() == titleCapturing_) return;
    const std::int64_t now = clocks_.monotonicMs();
    // With a title set at 1000 ms, a row at 1249 is skipped and one at 1250 is shown. The first
    // title of a recording is not held back, as titleRows_ is still -1.
    if (whenDue && titleRows_ >= 0 && now - titleAtMs_ < 250) return;
    titleAtMs_ = now;
    titleRows_ = rows;
    titleCapturing_ = capturing();
    // Built from the title the window had at construction, so suffixes do not pile up. Both
    // strings go into one arg() call, so a "%2" inside the title would not be filled in.
    QString title = rows < 0 ? baseTitle_ : tr("%1 — recording, %2 rows").arg(baseTitle_, QString::number(rows));
    if (titleCapturing_) title = tr("%1 — capturing raw stream").arg(title);
    view_.setWindowTitle(title);
}

void RecordingControl::updateActions() {
    recordAction->setEnabled(!recording());
    stopAction->setEnabled(recording());
    // Nothing to copy before the first frame.
    copyAction->setEnabled(readings_.latest().has_value());
    captureAction->setText(capturing() ? tr("Stop capturing raw stream") : tr("Capture raw stream…"));
}

void RecordingControl::placeErrorLine() {
    // The place is asked for twice: first with height 0 to learn the width, then with the height
    // the wrapped text needs at that width.
    errorLine_->setGeometry(messagePlace(view_, errorLine_->heightForWidth(messagePlace(view_, 0).width())));
}

bool RecordingControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Resize) placeErrorLine();
    // The event is only watched; the view still gets its resize.
    return QObject::eventFilter(watched, event);
}

}  // namespace pm48::app
