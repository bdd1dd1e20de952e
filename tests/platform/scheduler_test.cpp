// SPDX-License-Identifier: GPL-3.0-or-later
// The timer rules every front end shares: first tick one interval after
// enabling, interval 0 never fires, re-enabling keeps the period, ticks due
// together run in timer order, a new interval restarts the period; and the
// registrations: timers added or removed from inside a tick, a slot that
// outlives its scheduler, the end of time.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/scheduler.h"

namespace {

using pm48::Scheduler;

struct Log {
    std::string text;
    Scheduler s;
    pm48::TimerSlot add(int order, int interval, char mark) {
        auto slot = s.add(order, [this, mark] { text += mark + std::to_string(s.now()) + " "; });
        slot.setInterval(interval);
        return slot;
    }
};

TEST(Scheduler, firstTickComesOneIntervalAfterEnablingAndRepeats) {
    Log log;
    auto a = log.add(1, 100, 'a');
    log.s.advance(50);
    a.setEnabled(true);
    log.s.advance(300);
    EXPECT_EQ(log.text, "a150 a250 a350 ");
}

TEST(Scheduler, intervalZeroNeverFiresEnabledOrNot) {
    Log log;
    auto a = log.add(1, 0, 'a');
    a.setEnabled(true);
    log.s.advance(100000);
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(log.s.nextDue(), -1);
}

TEST(Scheduler, enablingAnEnabledTimerKeepsItsPeriod) {
    Log log;
    auto a = log.add(1, 500, 'a');
    a.setEnabled(true);
    log.s.advance(400);
    a.setEnabled(true);
    log.s.advance(200);
    EXPECT_EQ(log.text, "a500 ");
}

TEST(Scheduler, disablingAndEnablingAgainStartsAFreshPeriod) {
    Log log;
    auto a = log.add(1, 500, 'a');
    a.setEnabled(true);
    log.s.advance(400);
    a.setEnabled(false);
    a.setEnabled(true);
    log.s.advance(600);
    EXPECT_EQ(log.text, "a900 ");
}

TEST(Scheduler, ticksDueTogetherRunInAscendingOrderWhateverTheOrderOfCreation) {
    Log log;
    auto late = log.add(23, 500, 'z');
    auto early = log.add(3, 100, 'c');
    auto mid = log.add(6, 250, 'f');
    for (auto* slot : {&late, &early, &mid}) slot->setEnabled(true);
    log.s.advance(500);
    EXPECT_EQ(log.text, "c100 c200 f250 c300 c400 c500 f500 z500 ");
}

TEST(Scheduler, settingTheIntervalOfARunningTimerRestartsItsPeriod) {
    Log log;
    auto a = log.add(1, 1000, 'a');
    a.setEnabled(true);
    log.s.advance(700);
    a.setInterval(1000);
    log.s.advance(1000);
    EXPECT_EQ(log.text, "a1700 ");
}

TEST(Scheduler, aHandlerThatStopsAnotherTimerDueAtTheSameInstantStopsItsTick) {
    Scheduler s;
    std::string text;
    pm48::TimerSlot second;
    auto first = s.add(1, [&] {
        text += "1";
        second.setEnabled(false);
    });
    second = s.add(2, [&] { text += "2"; });
    for (auto* slot : {&first, &second}) {
        slot->setInterval(100);
        slot->setEnabled(true);
    }
    s.advance(100);
    EXPECT_EQ(text, "1");
}

TEST(Scheduler, aLateRealClockGetsOneTickNotABurst) {
    Log log;
    auto a = log.add(1, 100, 'a');
    a.setEnabled(true);
    log.s.catchUpTo(1050);
    EXPECT_EQ(log.text, "a1050 ");
    EXPECT_EQ(log.s.nextDue(), 1150);
}

TEST(Scheduler, timersAddedFromInsideATickRunFromThenOnWithoutDisturbingTheTick) {
    Log log;
    std::vector<pm48::TimerSlot> added;
    std::string seen;
    auto a = log.s.add(1, [&] {
        // Enough new timers that any storage holding the running one by value would move.
        for (int i = 0; i < 64; ++i) {
            added.push_back(log.s.add(2, [&seen, i] { seen += std::to_string(i) + ","; }));
            added.back().setInterval(50);
            added.back().setEnabled(i < 2);
        }
        log.text += "a" + std::to_string(log.s.now()) + " ";
    });
    a.setInterval(100);
    a.setEnabled(true);
    log.s.advance(100);
    EXPECT_EQ(log.text, "a100 ");
    log.s.advance(50);
    EXPECT_EQ(seen, "0,1,");
    EXPECT_EQ(log.s.timerCount(), 65u);
}

TEST(Scheduler, aRemovedTimerNeverTicksAgainAlsoWhenItRemovesItselfInItsTick) {
    struct Case {
        const char* what;
        bool fromItsOwnTick;
    } cases[] = {{"destroyed between ticks", false}, {"reset inside its own tick", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pm48::Scheduler s;
        int ticks = 0;
        auto slot = std::make_unique<pm48::TimerSlot>();
        *slot = s.add(1, [&] {
            ++ticks;
            if (c.fromItsOwnTick) slot->reset();
        });
        slot->setInterval(100);
        slot->setEnabled(true);
        s.advance(100);
        if (!c.fromItsOwnTick) slot.reset();
        s.advance(1000);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(s.timerCount(), 0u);
        EXPECT_EQ(s.nextDue(), -1);
    }
}

TEST(Scheduler, aSlotThatOutlivesItsSchedulerDoesNothing) {
    pm48::TimerSlot slot;
    {
        pm48::Scheduler s;
        slot = s.add(1, [] {});
        slot.setInterval(100);
    }
    // A scheduler made afterwards gives its first timer the dead one's number
    // (and may sit where the dead one did): the stale slot must not reach it.
    pm48::Scheduler later;
    int ticks = 0;
    pm48::TimerSlot own = later.add(1, [&] { ++ticks; });
    own.setInterval(100);
    own.setEnabled(true);
    slot.setEnabled(true);
    slot.setInterval(200);
    slot.reset();
    later.advance(300);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(later.timerCount(), 1u);
}

TEST(Scheduler, timeEndsAtTheLargestValueWithoutOverflow) {
    constexpr std::int64_t kEnd = std::numeric_limits<std::int64_t>::max();
    Log log;
    log.s.advance(2000);
    log.s.advance(kEnd);
    EXPECT_EQ(log.s.now(), kEnd);

    Log late;
    auto a = late.add(1, 1000, 'a');
    late.s.advanceTo(kEnd - 1500);
    a.setEnabled(true);
    late.s.advance(kEnd);
    // One tick at end - 500; the next would lie beyond the end and never comes.
    EXPECT_EQ(late.text, "a" + std::to_string(kEnd - 500) + " ");
    EXPECT_EQ(late.s.nextDue(), -1);
    a.setInterval(1000);
    EXPECT_EQ(late.s.nextDue(), -1);
}

}  // namespace
