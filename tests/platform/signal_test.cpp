// SPDX-License-Identifier: GPL-3.0-or-later
// Program's observer lists and the serial backend's listener: who is called
// when observers come and go during a call, and subscriptions that outlive
// the signal. What each observer does with the call is its own test's affair.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/subscription.h"

namespace {

using pm48::Signal;
using pm48::Subscription;

TEST(Signal, observersComingAndGoingDuringACallAreHandledByTheCallInProgress) {
    struct Case {
        const char* what;
        int unsubscribes;  // which observer the first one removes, -1 none
        bool subscribesAnother;
        const char* firstCall;
        const char* secondCall;
    } cases[] = {
        {"the first removes itself", 0, false, "012", "12"},
        {"the first removes a later one", 2, false, "01", "01"},
        {"the first adds one: it waits for the next call", -1, true, "012", "012n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Signal<char> signal;
        std::string calls;
        std::vector<Subscription> subs(3);
        Subscription added;
        subs[0] = signal.subscribe([&](char) {
            calls += '0';
            if (c.unsubscribes >= 0) subs[static_cast<std::size_t>(c.unsubscribes)].reset();
            if (c.subscribesAnother && !added) added = signal.subscribe([&](char) { calls += 'n'; });
        });
        subs[1] = signal.subscribe([&](char) { calls += '1'; });
        subs[2] = signal.subscribe([&](char) { calls += '2'; });
        signal.notify('x');
        EXPECT_EQ(calls, c.firstCall);
        calls.clear();
        signal.notify('x');
        EXPECT_EQ(calls, c.secondCall);
    }
}

TEST(Signal, anObserverThatEndsItsOwnSubscriptionFinishesItsCall) {
    Signal<int> signal;
    std::string seen;
    auto owner = std::make_unique<Subscription>();
    *owner = signal.subscribe([&, tail = std::string("after")](int) {
        owner.reset();  // destroys the subscription whose callback is running
        seen = tail;    // the callback's own state is still there
    });
    signal.notify(1);
    EXPECT_EQ(seen, "after");
    EXPECT_TRUE(signal.empty());
}

TEST(Signal, aSubscriptionMayOutliveItsSignal) {
    Subscription sub;
    int calls = 0;
    {
        Signal<> signal;
        sub = signal.subscribe([&] { ++calls; });
        signal.notify();
    }
    sub.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sub);
}

TEST(Signal, anObserverMayDestroyTheSignalItIsCalledBy) {
    auto signal = std::make_unique<Signal<>>();
    std::string calls;
    Subscription first = signal->subscribe([&] {
        calls += 'a';
        signal.reset();
    });
    Subscription second = signal->subscribe([&] { calls += 'b'; });
    signal->notify();
    EXPECT_EQ(calls, "ab");
}

TEST(Signal, endingASubscriptionEmptiesTheList) {
    Signal<> signal;
    Subscription a = signal.subscribe([] {});
    Subscription b = signal.subscribe([] {});
    a.reset();
    EXPECT_FALSE(signal.empty());
    Subscription moved = std::move(b);
    EXPECT_FALSE(signal.empty());
    moved.reset();
    EXPECT_TRUE(signal.empty());
}

}  // namespace
