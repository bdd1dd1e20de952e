// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives the window's scheduler from the monotonic clock: one single-shot
// QTimer wakes it at the next tick due, and before any input or serial event
// is handled the scheduler's clock is brought up to the present (without
// running ticks), so a handler that starts a timer starts it from now and not
// from the last tick.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "platform/scheduler.h"

namespace pm48::app {

class RealTimeDriver : public QObject {
    Q_OBJECT
public:
    // clock: milliseconds on the monotonic clock since the program started.
    RealTimeDriver(Scheduler& scheduler, std::function<std::int64_t()> clock, QObject* parent = nullptr);
    ~RealTimeDriver() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Milliseconds until the next wake-up as last armed, -1 when none is due.
    int wakeInMs() const { return wake_.isActive() ? wake_.interval() : -1; }

private:
    void catchUp();
    void moveClockWithoutTicks();
    void rearm();

    Scheduler& scheduler_;
    std::function<std::int64_t()> clock_;
    QTimer wake_;
    bool running_ = false;
    std::int64_t armedFor_ = -1;  // the scheduler's time the wake-up is armed for
    Subscription changes_;
};

}  // namespace pm48::app
