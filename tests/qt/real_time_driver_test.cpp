// SPDX-License-Identifier: GPL-3.0-or-later
// pm48's scheduler on a clock: input and serial events move the scheduler's
// clock to the present without running ticks in the middle of their delivery,
// and the wake-up runs what is due. The clock is the test's, so nothing waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "qt/real_time_driver.h"

namespace pm48::test {
namespace {

void deliver(QEvent::Type type) {
    QObject target;
    if (type == QEvent::KeyPress) {
        QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &e);
    } else if (type == QEvent::MouseButtonPress) {
        QMouseEvent e(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &e);
    } else {
        QEvent e(type);
        QCoreApplication::sendEvent(&target, &e);
    }
}

// One timer of 1000 ms, enabled at 0, on a driver whose clock the test sets.
struct Clocked {
    Clocked() {
        timer.setInterval(1000);
        timer.setEnabled(true);
    }
    Scheduler scheduler;
    int ticks = 0;
    TimerSlot timer = scheduler.add(1, [this] { ++ticks; });
    std::int64_t clock = 0;
    app::RealTimeDriver driver{scheduler, [this] { return clock; }};
};

TEST(RealTime, eventsMoveTheClockButRunNoTick) {
    struct Case {
        const char* what;
        std::int64_t clock;
        QEvent::Type event;
        std::int64_t now;
        int wakeIn;
    } cases[] = {
        {"a key before the tick", 700, QEvent::KeyPress, 700, 300},
        {"a press before the tick", 700, QEvent::MouseButtonPress, 700, 300},
        {"serial data before the tick", 700, QEvent::SockAct, 700, 300},
        {"a press after the tick fell due", 1200, QEvent::MouseButtonPress, 999, 0},
        {"a paint is no input", 700, QEvent::Paint, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clocked t;
        t.clock = c.clock;
        deliver(c.event);
        EXPECT_EQ(t.scheduler.now(), c.now);
        EXPECT_EQ(t.ticks, 0);
        EXPECT_EQ(t.driver.wakeInMs(), c.wakeIn);
    }
}

TEST(RealTime, wakeUpRunsTheDueTickAndArmsTheNext) {
    Clocked t;
    EXPECT_EQ(t.driver.wakeInMs(), 1000);
    t.clock = 1200;
    deliver(QEvent::MouseButtonPress);
    ASSERT_EQ(t.driver.wakeInMs(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.ticks, 1);
    EXPECT_EQ(t.scheduler.now(), 1200);
    EXPECT_EQ(t.driver.wakeInMs(), 800);
}

TEST(RealTime, aTimerStartedOnInputRunsFromThePresent) {
    Clocked t;
    t.clock = 700;
    deliver(QEvent::KeyPress);
    auto later = t.scheduler.add(2, [] {});
    later.setInterval(1000);
    later.setEnabled(true);
    t.timer.setEnabled(false);
    EXPECT_EQ(t.scheduler.nextDue(), 1700);
    EXPECT_EQ(t.driver.wakeInMs(), 1000);
}

}  // namespace
}  // namespace pm48::test
