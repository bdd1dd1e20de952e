// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/automation.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/automation_texts.h"
#include "app/environment_values.h"
#include "app/first_expose_watch.h"
#include "program/state_json.h"

namespace pm48::app {

Automation::Automation(Program& program, View& view, QObject* parent)
    : QObject(parent), program_(program), view_(view) {
    if (const char* f = std::getenv("PM48_STATE_FILE"); f && *f) stateFile_ = QString::fromLocal8Bit(f);
    clickAtMs_ = millisecondsFromEnvironment("PM48_CLICK_AT_MS").value_or(-1);
    if (auto quit = millisecondsFromEnvironment("PM48_QUIT_AFTER_MS")) {
        // Counted from the window's first showing: however slow the machine,
        // the window is up before the program ends.
        view_.winId();  // the native window, to watch its first expose
        new FirstExposeWatch(view_.windowHandle(), [ms = *quit] {
            QTimer::singleShot(ms, QCoreApplication::instance(), &QCoreApplication::quit);
        });
    }
    if (stateFile_.isEmpty() && clickAtMs_ < 0) return;
    accepted_ = program_.frameAccepted.subscribe([this](const protocol::FrameBody&) { accepted(); });
}

void Automation::accepted() {
    if (!stateFile_.isEmpty()) writeState();
    if (meterViewSeen_ || !program_.form.state.meterViewShown) return;
    meterViewSeen_ = true;
    if (clickAtMs_ >= 0) QTimer::singleShot(clickAtMs_, this, [this] { clickKey(); });
}

void Automation::writeState() {
    QSaveFile out(stateFile_);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(QByteArray::fromStdString(jsonLine(dumpState(program_))));
        out.write("\n");
        if (out.commit()) {
            stateFileFailing_ = false;
            return;
        }
    }
    // Once, not at every frame, until a write succeeds again.
    if (!stateFileFailing_) std::fputs(stateFileNotWritten(stateFile_, out.errorString()).c_str(), stderr);
    stateFileFailing_ = true;
}

void Automation::clickKey() {
    // Through Qt's mouse events, as a user's click comes.
    QWidget* key = view_.widgetFor(program_.form.Image2);
    if (!key) return;
    QPointF at = QRectF(key->rect()).center();
    QPointF global = key->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(key, &press);
    QCoreApplication::sendEvent(key, &release);
}

}  // namespace pm48::app
