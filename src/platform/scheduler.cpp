// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scheduler.h"

#include <limits>
#include <map>

namespace pm48 {

namespace {
constexpr std::int64_t kEndOfTime = std::numeric_limits<std::int64_t>::max();

// The time one interval after from, or -1 when it would lie beyond the end of time.
std::int64_t dueAfter(std::int64_t from, int interval) { return from > kEndOfTime - interval ? -1 : from + interval; }
}  // namespace

struct SchedulerCore {
    struct Slot {
        int id;
        int order;
        std::function<void()> onTick;
        int interval = 0;
        bool enabled = false;
        std::int64_t due = -1;  // -1: not armed
        int running = 0;        // its tick is under way: removal waits until it ends
        bool removed = false;
    };
    // By id, which is creation order: a node stays where it is while other
    // timers come and go, also from inside a tick.
    std::map<int, Slot> slots;
    int nextId = 0;
    std::int64_t now = 0;
    Signal<> changed;

    void arm(Slot& s) { s.due = (s.enabled && s.interval > 0) ? dueAfter(now, s.interval) : -1; }

    Slot* find(int id) {
        auto it = slots.find(id);
        return it == slots.end() || it->second.removed ? nullptr : &it->second;
    }

    void remove(int id) {
        auto it = slots.find(id);
        if (it == slots.end()) return;
        if (it->second.running > 0) {
            it->second.removed = true;
            it->second.due = -1;
            return;
        }
        slots.erase(it);
        changed.notify();
    }

    Slot* nextDueBy(std::int64_t t) {
        Slot* next = nullptr;
        for (auto& [id, s] : slots) {
            if (s.due < 0 || s.due > t) continue;
            if (!next || s.due < next->due || (s.due == next->due && s.order < next->order)) next = &s;
        }
        return next;
    }

    void fire(Slot& s) {
        // The next period runs from this tick; a tick that came late by a whole
        // period or more does not bring a burst after it.
        s.due = dueAfter(s.due, s.interval);
        if (s.due >= 0 && s.due <= now) s.due = dueAfter(now, s.interval);
        ++s.running;
        if (s.onTick) s.onTick();
        if (--s.running == 0 && s.removed) slots.erase(s.id);
    }
};

TimerSlot& TimerSlot::operator=(TimerSlot&& o) noexcept {
    if (this != &o) {
        reset();
        core_ = std::move(o.core_);
        id_ = o.id_;
    }
    return *this;
}

void TimerSlot::reset() {
    if (auto core = core_.lock()) core->remove(id_);
    core_.reset();
}

void TimerSlot::setEnabled(bool enabled) {
    auto core = core_.lock();
    SchedulerCore::Slot* s = core ? core->find(id_) : nullptr;
    if (!s || s->enabled == enabled) return;  // an enabled timer keeps its period
    s->enabled = enabled;
    core->arm(*s);
    core->changed.notify();
}

void TimerSlot::setInterval(int ms) {
    auto core = core_.lock();
    SchedulerCore::Slot* s = core ? core->find(id_) : nullptr;
    if (!s) return;
    s->interval = ms < 0 ? 0 : ms;
    core->arm(*s);
    core->changed.notify();
}

Scheduler::Scheduler() : core_(std::make_shared<SchedulerCore>()) {}
Scheduler::~Scheduler() = default;

TimerSlot Scheduler::add(int order, std::function<void()> onTick) {
    int id = core_->nextId++;
    core_->slots.emplace(id, SchedulerCore::Slot{id, order, std::move(onTick)});
    return TimerSlot(core_, id);
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (const auto& [id, s] : core_->slots) n += s.removed ? 0 : 1;
    return n;
}

std::int64_t Scheduler::now() const { return core_->now; }

std::int64_t Scheduler::nextDue() const {
    std::int64_t best = -1;
    for (const auto& [id, s] : core_->slots)
        if (s.due >= 0 && (best < 0 || s.due < best)) best = s.due;
    return best;
}

void Scheduler::advance(std::int64_t ms) {
    std::int64_t now = core_->now;
    advanceTo(ms <= 0 ? now : ms > kEndOfTime - now ? kEndOfTime : now + ms);
}

void Scheduler::advanceTo(std::int64_t t) {
    std::shared_ptr<SchedulerCore> keep = core_;  // a tick may destroy the scheduler itself
    SchedulerCore& c = *keep;
    while (SchedulerCore::Slot* next = c.nextDueBy(t)) {
        if (next->due > c.now) c.now = next->due;
        c.fire(*next);
    }
    if (t > c.now) c.now = t;
    c.changed.notify();
}

void Scheduler::catchUpTo(std::int64_t t) {
    std::shared_ptr<SchedulerCore> keep = core_;
    SchedulerCore& c = *keep;
    if (t > c.now) c.now = t;
    while (SchedulerCore::Slot* next = c.nextDueBy(c.now)) c.fire(*next);
    c.changed.notify();
}

Subscription Scheduler::onChanged(std::function<void()> hook) { return core_->changed.subscribe(std::move(hook)); }

}  // namespace pm48
