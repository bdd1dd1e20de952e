// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owned registrations. Whoever registers a callback with something that may
// outlive it (the scheduler, the serial backend, Program's observer lists)
// holds a Subscription; destroying it removes the callback, so a late tick or
// byte can never reach a destroyed object.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pm48 {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto c = std::exchange(cancel_, nullptr)) c();
    }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// A list of observers (notify, not emit: Qt defines emit as a macro).
// Subscribing or unsubscribing from inside a call is safe: the call goes to the
// observers that were subscribed when it began and are still subscribed, and
// an observer that unsubscribes itself is not destroyed while it runs.
// Subscriptions may outlive the signal, and the signal may be destroyed by one
// of its own observers.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
        state_->entries.push_back(std::make_unique<Entry>(Entry{std::move(fn), true}));
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, entry = state_->entries.back().get()] {
            if (auto s = weak.lock()) s->remove(entry);
        });
    }

    void notify(Args... args) const {
        std::shared_ptr<State> keep = state_;
        ++keep->depth;
        // By index: an observer subscribing now may move the vector, never
        // the entries; those added during the call wait for the next one.
        for (std::size_t i = 0, n = keep->entries.size(); i < n; ++i) {
            Entry& e = *keep->entries[i];
            if (e.live) e.fn(args...);
        }
        if (--keep->depth == 0) keep->sweep();
    }

    bool empty() const {
        return std::none_of(state_->entries.begin(), state_->entries.end(), [](const auto& e) { return e->live; });
    }

private:
    struct Entry {
        std::function<void(Args...)> fn;
        bool live;
    };
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;
        int depth = 0;  // calls of notify under way
        bool dead = false;

        void remove(Entry* entry) {
            entry->live = false;
            dead = true;
            if (depth == 0) sweep();
        }
        void sweep() {
            if (!std::exchange(dead, false)) return;
            std::erase_if(entries, [](const auto& e) { return !e->live; });
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace pm48
