// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recording the readings from the window: the menu's "Record readings…",
// "Stop recording", "Copy readings" (once there is a reading) and "Capture
// raw stream…", the window title that counts the rows while a recording runs
// and says when a raw capture runs, and, when writing fails, a red line in
// the window and a message box. Only observes the window; the meter view and
// its key behave as they do without it.
//
// PM48_RECORD_FILE, when set, starts a recording of every frame into that
// file at start-up (replacing it), for the load benchmark and the tests.
#include <QLabel>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/view/view.h"
#include "app/window_menu.h"
#include "record/file_sink.h"
#include "record/observed_backend.h"
#include "record/raw_capture.h"
#include "record/readings.h"
#include "record/recorder.h"

namespace pm48::app {

class RecordDialog;

class RecordingControl : public QObject {
    Q_OBJECT
public:
    // backend: the window's serial line as the program sees it, for raw captures.
    RecordingControl(View& view, Program& program, record::ObservedBackend& backend, record::Readings& readings,
                     WindowMenu& menu, record::RecorderClocks clocks);
    ~RecordingControl() override;

    // Opens the dialog; the recording starts when the user accepts it.
    void askAndRecord();
    // Starts recording into path, a row every everyMs (0: every frame);
    // replace lets it overwrite a file that is there. False, and said, when
    // the file cannot be written.
    bool start(const QString& path, std::int64_t everyMs, bool replace);
    void stop();
    // The latest reading with its header, tab-separated, onto the clipboard.
    void copyReadings();
    // "Capture raw stream…": asks for the file, or stops the capture running.
    void askAndCapture();
    // Every receive event from now on into path, replacing it; false, and said, when it cannot be written.
    bool startCapture(const QString& path);
    void stopCapture();
    bool capturing() const { return capture_ && capture_->capturing(); }

    bool recording() const { return recorder_ && recorder_->recording(); }
    std::int64_t rows() const { return recorder_ ? recorder_->rows() : 0; }
    const QLabel& errorLine() const { return *errorLine_; }
    RecordDialog* dialog() const { return dialog_; }

    QAction* recordAction = nullptr;
    QAction* stopAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* captureAction = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void failed(const QString& text);
    // The title follows the rows at most four times a second.
    void updateTitle(bool whenDue = false);
    void updateActions();
    void placeErrorLine();

    View& view_;
    Program& program_;
    record::ObservedBackend& backend_;
    record::Readings& readings_;
    record::RecorderClocks clocks_;
    QString baseTitle_;
    std::unique_ptr<record::FileSink> sink_;
    std::unique_ptr<record::Recorder> recorder_;
    std::int64_t latestWallMs_ = 0;
    std::int64_t titleRows_ = -1;
    bool titleCapturing_ = false;
    std::int64_t titleAtMs_ = 0;
    QTimer poll_;
    QLabel* errorLine_;
    RecordDialog* dialog_ = nullptr;
    std::unique_ptr<record::FileSink> captureSink_;
    std::unique_ptr<record::RawCapture> capture_;
    Subscription captureFailed_;
    Subscription reading_, failed_, rowWritten_;
};

}  // namespace pm48::app
