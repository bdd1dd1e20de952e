// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/real_time_driver.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace pm48::app {

RealTimeDriver::RealTimeDriver(Scheduler& scheduler, std::function<std::int64_t()> clock, QObject* parent)
    : QObject(parent), scheduler_(scheduler), clock_(std::move(clock)) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] { catchUp(); });
    changes_ = scheduler_.onChanged([this] { rearm(); });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    moveClockWithoutTicks();
    rearm();
}

RealTimeDriver::~RealTimeDriver() = default;

void RealTimeDriver::catchUp() {
    if (running_) return;  // a tick's handler is still running
    running_ = true;
    scheduler_.catchUpTo(clock_());
    running_ = false;
    rearm();
}

void RealTimeDriver::moveClockWithoutTicks() {
    // Ticks run from the wake-up timer only, never in the middle of delivering
    // another event (a tick may close the very port whose event is on its way).
    // A tick already due holds the clock just before it.
    std::int64_t t = clock_();
    std::int64_t due = scheduler_.nextDue();
    if (due >= 0 && due <= t) t = due - 1;
    if (running_ || t <= scheduler_.now()) return;
    scheduler_.catchUpTo(t);
}

void RealTimeDriver::rearm() {
    std::int64_t due = scheduler_.nextDue();
    if (due < 0) {
        wake_.stop();
        return;
    }
    const int in = static_cast<int>(std::max<std::int64_t>(0, due - clock_()));
    // The core turns its timers on and off at every frame, mostly leaving
    // the next tick where it was: the wake-up armed for it stays, as long as
    // it comes when the clock says.
    if (wake_.isActive() && due == armedFor_ && std::abs(wake_.remainingTime() - in) <= 1) return;
    armedFor_ = due;
    wake_.start(in);
}

bool RealTimeDriver::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::SockAct:
    case QEvent::SockClose:
    case QEvent::MetaCall:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        moveClockWithoutTicks();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace pm48::app
