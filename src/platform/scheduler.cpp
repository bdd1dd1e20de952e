#include "platform/scheduler.h"

namespace pm48 {

Scheduler::Id Scheduler::add(int order, std::function<void()> onTick) {
    slots_.push_back(Slot{order, std::move(onTick)});
    return static_cast<Id>(slots_.size() - 1);
}

void Scheduler::arm(Slot& s) {
    s.due = (s.enabled && s.interval > 0) ? now_ + s.interval : -1;
}

void Scheduler::setEnabled(Id id, bool enabled) {
    Slot& s = slots_[static_cast<std::size_t>(id)];
    if (s.enabled == enabled) return;  // an enabled timer keeps its period
    s.enabled = enabled;
    arm(s);
    notify();
}

void Scheduler::setInterval(Id id, int ms) {
    Slot& s = slots_[static_cast<std::size_t>(id)];
    s.interval = ms < 0 ? 0 : ms;
    arm(s);
    notify();
}

std::int64_t Scheduler::nextDue() const {
    std::int64_t best = -1;
    for (const Slot& s : slots_)
        if (s.due >= 0 && (best < 0 || s.due < best)) best = s.due;
    return best;
}

void Scheduler::advance(std::int64_t ms) { advanceTo(now_ + (ms < 0 ? 0 : ms)); }

Scheduler::Slot* Scheduler::nextDueBy(std::int64_t t) {
    Slot* next = nullptr;
    for (Slot& s : slots_) {
        if (s.due < 0 || s.due > t) continue;
        if (!next || s.due < next->due || (s.due == next->due && s.order < next->order)) next = &s;
    }
    return next;
}

void Scheduler::fire(Slot& s) {
    // The next period runs from this tick; a tick that came late by a whole
    // period or more does not bring a burst after it.
    s.due += s.interval;
    if (s.due <= now_) s.due = now_ + s.interval;
    // slots_ never grows once the window is built, so the reference stays valid.
    if (s.onTick) s.onTick();
}

void Scheduler::advanceTo(std::int64_t t) {
    while (Slot* next = nextDueBy(t)) {
        if (next->due > now_) now_ = next->due;
        fire(*next);
    }
    if (t > now_) now_ = t;
    notify();
}

void Scheduler::catchUpTo(std::int64_t t) {
    if (t > now_) now_ = t;
    while (Slot* next = nextDueBy(now_)) fire(*next);
    notify();
}

}  // namespace pm48
