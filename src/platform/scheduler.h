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
#include <vector>

namespace pm48 {

class Scheduler {
public:
    using Id = int;

    // order decides which of several ticks due at one instant runs first.
    Id add(int order, std::function<void()> onTick);

    void setEnabled(Id id, bool enabled);
    // Setting the interval of a running timer restarts its period.
    void setInterval(Id id, int ms);

    std::int64_t now() const { return now_; }
    // Runs every tick due up to now() + ms, in time order, then stops there.
    void advance(std::int64_t ms);
    // Same, to an absolute time.
    void advanceTo(std::int64_t t);
    // The real clock (pm48): moves to t at once and runs each timer that is
    // due; one that fell behind by whole periods ticks once, not in a burst.
    void catchUpTo(std::int64_t t);
    // Time of the next tick, or -1 when no timer can fire.
    std::int64_t nextDue() const;

    // Called whenever the next due time may have changed (pm48 re-arms its QTimer).
    void setChangedHook(std::function<void()> hook) { changed_ = std::move(hook); }

private:
    struct Slot {
        int order;
        std::function<void()> onTick;
        int interval = 0;
        bool enabled = false;
        std::int64_t due = -1;  // -1: not armed
    };
    void arm(Slot& s);
    Slot* nextDueBy(std::int64_t t);
    void fire(Slot& s);
    void notify() const {
        if (changed_) changed_();
    }
    std::vector<Slot> slots_;
    std::int64_t now_ = 0;
    std::function<void()> changed_;
};

}  // namespace pm48
