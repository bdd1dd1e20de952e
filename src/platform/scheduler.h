// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One scheduler serves every timer of the window. It keeps its own clock in
// milliseconds: tests and pm48-replay move it with advance(), pm48 moves it to
// the monotonic clock whenever its QTimer wakes up. Either way the tick rules
// are the window system's: the first tick one interval after enabling, an
// interval of 0 never fires, enabling an enabled timer keeps its period,
// ticks due at the same instant run in ascending order, and a handler runs to
// its end before the next tick.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/subscription.h"

namespace pm48 {

struct SchedulerCore;

// A timer registered with a Scheduler. Destroying it removes the timer, so no
// tick can reach whatever its callback holds; it may outlive the scheduler,
// and then does nothing.
class TimerSlot {
public:
    TimerSlot() = default;
    TimerSlot(TimerSlot&&) noexcept = default;
    TimerSlot& operator=(TimerSlot&& o) noexcept;
    TimerSlot(const TimerSlot&) = delete;
    TimerSlot& operator=(const TimerSlot&) = delete;
    ~TimerSlot() { reset(); }

    void setEnabled(bool enabled);
    // Setting the interval of a running timer restarts its period.
    void setInterval(int ms);
    void reset();

private:
    friend class Scheduler;
    TimerSlot(std::weak_ptr<SchedulerCore> core, int id) : core_(std::move(core)), id_(id) {}
    std::weak_ptr<SchedulerCore> core_;
    int id_ = -1;
};

class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // order decides which of several ticks due at one instant runs first. A
    // timer added from inside a tick takes part from the next search for a
    // due tick on.
    [[nodiscard]] TimerSlot add(int order, std::function<void()> onTick);
    // Timers registered and not yet removed.
    std::size_t timerCount() const;

    std::int64_t now() const;
    // Runs every tick due up to now() + ms, in time order, then stops there.
    // Time ends at the largest 64-bit value: a later target stops there, and
    // a tick that would fall beyond it never comes.
    void advance(std::int64_t ms);
    // Same, to an absolute time.
    void advanceTo(std::int64_t t);
    // The real clock (pm48): moves to t at once and runs each timer that is
    // due; one that fell behind by whole periods ticks once, not in a burst.
    void catchUpTo(std::int64_t t);
    // Time of the next tick, or -1 when no timer can fire.
    std::int64_t nextDue() const;

    // Told whenever the next due time may have changed (pm48 re-arms its QTimer).
    [[nodiscard]] Subscription onChanged(std::function<void()> hook);

private:
    std::shared_ptr<SchedulerCore> core_;
};

}  // namespace pm48
