// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/first_expose_watch.h"

#include <QEvent>
#include <QWindow>

namespace pm48::app {

FirstExposeWatch::FirstExposeWatch(QWindow* window, std::function<void()> onFirstExpose)
    : QObject(window), onFirstExpose_(std::move(onFirstExpose)) {
    window->installEventFilter(this);
}

bool FirstExposeWatch::eventFilter(QObject* watched, QEvent* event) {
    // Qt also sends Expose when a window stops being visible, so isExposed() decides.
    if (event->type() == QEvent::Expose && onFirstExpose_ && static_cast<QWindow*>(watched)->isExposed()) {
        // Emptied before the call, since a moved-from std::function has no specified content and
        // tell() may bring another Expose in here.
        auto tell = std::move(onFirstExpose_);
        onFirstExpose_ = nullptr;
        watched->removeEventFilter(this);
        tell();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pm48::app
