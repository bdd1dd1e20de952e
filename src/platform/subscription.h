#pragma once
// Owned registrations. Whoever registers a callback with something that may
// outlive it (the scheduler, the serial backend, Program's observer lists)
// holds a Subscription; destroying it removes the callback, so a late tick or
// byte can never reach a destroyed object.
#include <cstdint>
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

// A list of observers (notify, not emit: Qt defines emit as a macro). Subscribing or unsubscribing from inside a call is
// safe: the call goes to the observers that were subscribed when it began and
// are still subscribed. Subscriptions may outlive the signal.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, entry] {
            entry->live = false;
            if (auto s = weak.lock()) std::erase(s->entries, entry);
        });
    }

    void notify(Args... args) const {
        auto snapshot = state_->entries;  // shared_ptr copies: entries stay alive during the call
        for (const auto& e : snapshot)
            if (e->live) e->fn(args...);
    }

    bool empty() const { return state_->entries.empty(); }

private:
    struct Entry {
        std::function<void(Args...)> fn;
        bool live;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace pm48
