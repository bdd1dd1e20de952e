// The timer rules every front end shares: first tick one interval after
// enabling, interval 0 never fires, re-enabling keeps the period, ticks due
// together run in timer order, a new interval restarts the period.
#include <gtest/gtest.h>

#include <string>

#include "platform/scheduler.h"

namespace {

using pm48::Scheduler;

// Drives a Scheduler by hand and checks which timers tick and when. Log.add gives a timer its
// order and interval but leaves it disabled; the handler appends the mark and the scheduler's
// time, so a tick of 'a' at 150 reads "a150 ". Comparing the whole text catches extra ticks as
// well as missing ones. The handler keeps a pointer to its Log, so a Log must stay where it was
// made.
struct Log {
    std::string text;
    Scheduler s;
    Scheduler::Id add(int order, int interval, char mark) {
        auto id = s.add(order, [this, mark] { text += mark + std::to_string(s.now()) + " "; });
        s.setInterval(id, interval);
        return id;
    }
};

TEST(Scheduler, firstTickComesOneIntervalAfterEnablingAndRepeats) {
    Log log;
    auto a = log.add(1, 100, 'a');
    log.s.advance(50);
    log.s.setEnabled(a, true);
    log.s.advance(300);
    // Enabled at 50, so first due at 150; the tick due at 350, exactly where advance ends, still
    // runs.
    EXPECT_EQ(log.text, "a150 a250 a350 ");
}

TEST(Scheduler, intervalZeroNeverFiresEnabledOrNot) {
    Log log;
    auto a = log.add(1, 0, 'a');
    log.s.setEnabled(a, true);
    log.s.advance(100000);
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(log.s.nextDue(), -1);
}

TEST(Scheduler, enablingAnEnabledTimerKeepsItsPeriod) {
    Log log;
    auto a = log.add(1, 500, 'a');
    log.s.setEnabled(a, true);
    log.s.advance(400);
    log.s.setEnabled(a, true);
    log.s.advance(200);
    EXPECT_EQ(log.text, "a500 ");
}

TEST(Scheduler, disablingAndEnablingAgainStartsAFreshPeriod) {
    Log log;
    auto a = log.add(1, 500, 'a');
    log.s.setEnabled(a, true);
    log.s.advance(400);
    log.s.setEnabled(a, false);
    log.s.setEnabled(a, true);
    log.s.advance(600);
    // Enabled afresh at 400, so due at 900; the old 500 is dropped.
    EXPECT_EQ(log.text, "a900 ");
}

TEST(Scheduler, ticksDueTogetherRunInAscendingOrderWhateverTheOrderOfCreation) {
    Log log;
    auto late = log.add(23, 500, 'z');
    auto early = log.add(3, 100, 'c');
    auto mid = log.add(6, 250, 'f');
    for (auto id : {late, early, mid}) log.s.setEnabled(id, true);
    log.s.advance(500);
    EXPECT_EQ(log.text, "c100 c200 f250 c300 c400 c500 f500 z500 ");
}

TEST(Scheduler, settingTheIntervalOfARunningTimerRestartsItsPeriod) {
    Log log;
    auto a = log.add(1, 1000, 'a');
    log.s.setEnabled(a, true);
    log.s.advance(700);
    // The same value counts too: at 700 the tick moves from 1000 to 1700.
    log.s.setInterval(a, 1000);
    log.s.advance(1000);
    EXPECT_EQ(log.text, "a1700 ");
}

TEST(Scheduler, aHandlerThatStopsAnotherTimerDueAtTheSameInstantStopsItsTick) {
    Scheduler s;
    std::string text;
    // Captured by reference, since the first handler is made before the second timer has its id.
    Scheduler::Id second = 0;
    auto first = s.add(1, [&] { text += "1"; s.setEnabled(second, false); });
    second = s.add(2, [&] { text += "2"; });
    for (auto id : {first, second}) { s.setInterval(id, 100); s.setEnabled(id, true); }
    s.advance(100);
    EXPECT_EQ(text, "1");
}

TEST(Scheduler, aLateRealClockGetsOneTickNotABurst) {
    Log log;
    auto a = log.add(1, 100, 'a');
    log.s.setEnabled(a, true);
    log.s.catchUpTo(1050);
    EXPECT_EQ(log.text, "a1050 ");
    // Counted from the late tick at 1050, not from the missed 1000.
    EXPECT_EQ(log.s.nextDue(), 1150);
}

}  // namespace
