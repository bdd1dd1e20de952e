// SPDX-License-Identifier: GPL-3.0-or-later
// The publisher against a broker the test plays, in virtual time: what goes
// out at a connect and in what order, readings kept while the broker is away
// and delivered with their own times, the back-off, a lost connection that
// loses no reading, a full queue, the clean end and forgetting a meter. The
// real broker and the libmosquitto seam are mosquitto_transport_test.cpp's.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "fake_transport.h"
#include "publish/mqtt_publisher.h"

namespace pm48::publish::test {
namespace {

// The volts double as the row's mark: statesSent() reads them back to tell which rows went out and
// in what order.
record::Row rowAt(std::int64_t unixMs, double volts) {
    record::Row r;
    r.unixMs = unixMs;
    r.reading.voltage_V = volts;
    r.reading.clock = "00:00";
    r.reading.output = "on";
    r.reading.mode = "CV";
    return r;
}

// It takes a plain function pointer, so the lambda passed in may not capture anything.
PublisherSettings with(void (*change)(PublisherSettings&)) {
    PublisherSettings s;
    change(s);
    return s;
}

class Publisher : public ::testing::Test {
protected:
    // Each test calls this first, since publisher is null until then. The events are turned into
    // lines of text in told, so a test can compare what was said and in what order.
    void make(PublisherSettings s = {}) {
        s.topics.meter = "bench";
        s.softwareVersion = "pm48-log 9.9";
        PublisherEvents e;
        e.connected = [this](bool again, std::size_t kept, std::uint64_t dropped) {
            told.push_back("connected again=" + std::to_string(again) + " kept=" + std::to_string(kept) +
                           " dropped=" + std::to_string(dropped));
        };
        e.unreachable = [this](ConnectFailure, const std::string& d, std::int64_t retry) {
            told.push_back("unreachable " + d + " retry " + std::to_string(retry));
        };
        e.lost = [this](ConnectFailure, const std::string& d, std::int64_t retry) {
            told.push_back("lost " + d + " retry " + std::to_string(retry));
        };
        e.dropping = [this](std::size_t capacity) { told.push_back("dropping " + std::to_string(capacity)); };
        // The publisher reads its time from now, which only wait() moves; no test sleeps.
        publisher = std::make_unique<MqttPublisher>(
            broker, [this] { return now; }, s, e);
    }
    // Virtual time passes in steps of the program's tick.
    void wait(std::int64_t ms) {
        // The last step is cut to fit: wait(250) ticks at 100, 200 and 250 ms. The clock moves
        // before each tick, so a tick sees the new time.
        for (std::int64_t end = now + ms; now < end;) {
            now = std::min(end, now + 100);
            publisher->tick();
        }
    }
    // The answer is queued after start() and told in the single tick of the wait, so on return the
    // connection is up and 100 ms have passed.
    void connectNow() {
        publisher->start();
        broker.accept();
        wait(100);
    }
    // The volts of the state messages published, in order.
    std::vector<double> statesSent() const {
        std::vector<double> out;
        for (const Published& p : broker.published)
            if (p.message.topic == "pm48/bench/state")
                out.push_back(nlohmann::json::parse(p.message.payload)["voltage_V"].get<double>());
        return out;
    }
    std::vector<std::string> topicsSent() const {
        std::vector<std::string> out;
        for (const Published& p : broker.published) out.push_back(p.message.topic);
        return out;
    }

    // The publisher holds a reference to broker and reads now, so it is declared after them and is
    // destroyed first.
    FakeTransport broker;
    std::int64_t now = 0;
    std::vector<std::string> told;
    std::unique_ptr<MqttPublisher> publisher;
};

TEST_F(Publisher, aConnectSendsOnlineTheDiscoveryAndThenTheReadingsInOrder) {
    make();
    connectNow();
    for (int i = 1; i <= 3; ++i) publisher->add(rowAt(1000 * i, i));
    EXPECT_EQ(statesSent(), std::vector<double>{}) << "the readings go at the next tick, together";
    wait(100);
    ASSERT_GE(broker.published.size(), 4u);
    // Availability goes before everything else.
    const Published& first = broker.published.front();
    EXPECT_EQ(first.message.topic, "pm48/bench/availability");
    EXPECT_EQ(first.message.payload, "online");
    EXPECT_TRUE(first.message.retained);
    EXPECT_EQ(first.qos, 1);
    const auto topics = topicsSent();
    EXPECT_EQ(std::count_if(topics.begin(), topics.end(), [](auto& t) { return t.starts_with("homeassistant/"); }), 13);
    EXPECT_EQ(statesSent(), (std::vector<double>{1, 2, 3}));
    for (const Published& p : broker.published)
        if (p.message.topic == "pm48/bench/state") {
            EXPECT_FALSE(p.message.retained);
            EXPECT_EQ(p.qos, 1);
        }
    // again=0 marks the first connection of the run; kept=0 because the readings were added only
    // after it.
    EXPECT_EQ(told, std::vector<std::string>{"connected again=0 kept=0 dropped=0"});
}

TEST_F(Publisher, noDiscoveryAndQos0AreHonoured) {
    make(with([](PublisherSettings& s) {
        s.qos = 0;
        s.discovery = false;
    }));
    connectNow();
    publisher->add(rowAt(1, 1));
    wait(100);
    for (const std::string& t : topicsSent()) EXPECT_FALSE(t.starts_with("homeassistant/")) << t;
    // The reading is the last message out, so this checks the QoS of a state message.
    EXPECT_EQ(broker.published.back().qos, 0);
}

TEST_F(Publisher, theBrokerAwayAtStartRetriesWithBackoffAndDeliversTheReadingsWithTheirTimes) {
    make();
    publisher->start();
    std::vector<std::int64_t> triesAt;
    // Each round refuses the try that is open, adds one reading and lets time pass until the next
    // try. After nine rounds, nine readings wait and a tenth try is open for the accept below.
    for (int attempt = 0; attempt < 9; ++attempt) {
        triesAt.push_back(now);
        broker.refuse(ConnectFailure::Unreachable, "Connection refused");
        const int before = broker.connects;
        publisher->add(rowAt(100 + attempt, attempt));
        while (broker.connects == before) wait(100);
    }
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < triesAt.size(); ++i) gaps.push_back(triesAt[i] - triesAt[i - 1]);
    // The first answer comes at the next tick, 100 ms after each try.
    EXPECT_EQ(gaps, (std::vector<std::int64_t>{1100, 2100, 4100, 8100, 16100, 32100, 60100, 60100}));
    EXPECT_EQ(told.size(), 1u) << "the same failure is told once an outage";
    EXPECT_EQ(told.front(), "unreachable Connection refused retry 1000");

    broker.accept();
    wait(100);
    EXPECT_EQ(told.back(), "connected again=0 kept=9 dropped=0");
    EXPECT_EQ(statesSent(), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const Published& last = broker.published.back();
    // The ninth reading was made with 100 + 8 = 108 ms and keeps that time, however late it is
    // sent.
    EXPECT_EQ(nlohmann::json::parse(last.message.payload)["time"], "1970-01-01T00:00:00.108Z");
}

TEST_F(Publisher, aLostConnectionSendsWhatWasInFlightAgainAndLosesNothing) {
    make();
    connectNow();
    // Takes the messages of the connect itself, so that only readings are in flight later on.
    broker.ackAll();
    wait(100);
    for (int i = 1; i <= 3; ++i) publisher->add(rowAt(i, i));
    wait(100);
    broker.ackAll();  // 1 to 3 taken
    wait(100);
    for (int i = 4; i <= 6; ++i) publisher->add(rowAt(i, i));
    wait(100);
    broker.drop();  // 4 to 6 in flight
    wait(100);
    EXPECT_EQ(told.back(), "lost closed retry 1000");
    publisher->add(rowAt(7, 7));  // while away
    // The list is emptied first and the fake's mark set to its new size after that, which is 0.
    // With the old mark, the last ackAll() would pass over messages of the new connection.
    broker.published.clear();
    broker.forgetUnacked();
    // The loss was told at this very time with a retry of 1000 ms, so the second try falls on the
    // last tick of this wait.
    wait(1000);
    ASSERT_EQ(broker.connects, 2);
    broker.accept();
    wait(100);
    // Four are kept: 4 to 6, sent but never acknowledged, and 7, added while away.
    EXPECT_EQ(told.back(), "connected again=1 kept=4 dropped=0");
    EXPECT_EQ(broker.published.front().message.payload, "online") << "the availability again at each connect";
    EXPECT_EQ(statesSent(), (std::vector<double>{4, 5, 6, 7}));
    // Sending does not take a reading off the queue; only the broker's acknowledgement does.
    EXPECT_EQ(publisher->queued(), 4u);
    broker.ackAll();
    wait(100);
    EXPECT_EQ(publisher->queued(), 0u);
}

TEST_F(Publisher, aFullQueueDropsTheOldestAndSaysSoOnceAnOutage) {
    make(with([](PublisherSettings& s) { s.capacity = 3; }));
    publisher->start();
    broker.refuse(ConnectFailure::Unreachable);
    wait(100);
    // With room for three, 4 pushes out 1 and 5 pushes out 2. Two readings are lost, but the event
    // comes once.
    for (int i = 1; i <= 5; ++i) publisher->add(rowAt(i, i));
    EXPECT_EQ(std::count(told.begin(), told.end(), "dropping 3"), 1);
    while (!broker.connecting) wait(100);
    broker.accept();
    wait(100);
    EXPECT_EQ(told.back(), "connected again=0 kept=3 dropped=2");
    EXPECT_EQ(statesSent(), (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(publisher->dropped(), 2u);
}

TEST_F(Publisher, atMostMaxInFlightReadingsAreOutAtATime) {
    make(with([](PublisherSettings& s) { s.maxInFlight = 2; }));
    connectNow();
    for (int i = 1; i <= 5; ++i) publisher->add(rowAt(i, i));
    wait(100);
    EXPECT_EQ(statesSent(), (std::vector<double>{1, 2}));
    // One tick tells the acknowledgements and fills the two free places with 3 and 4; 5 still
    // waits.
    broker.ackAll();
    wait(100);
    EXPECT_EQ(statesSent(), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(Publisher, finishingDeliversTheRestThenOfflineThenDisconnects) {
    make();
    connectNow();
    for (int i = 1; i <= 3; ++i) publisher->add(rowAt(i, i));
    wait(100);
    // From here on no reading is taken, but those in flight still have to be acknowledged before
    // the offline goes out.
    publisher->finish();
    publisher->add(rowAt(4, 4));  // too late: not taken
    EXPECT_FALSE(publisher->done());
    broker.ackAll();
    wait(100);
    const Published& offline = broker.published.back();
    EXPECT_EQ(offline.message.topic, "pm48/bench/availability");
    EXPECT_EQ(offline.message.payload, "offline");
    EXPECT_TRUE(offline.message.retained);
    EXPECT_EQ(broker.disconnects, 0) << "not before the broker has the offline";
    // A second round is needed: the first took only what was published when it ran, and the
    // offline was sent in answer to it.
    broker.ackAll();
    wait(100);
    EXPECT_EQ(broker.disconnects, 1);
    EXPECT_TRUE(publisher->done());
    EXPECT_EQ(statesSent(), (std::vector<double>{1, 2, 3}));
}

TEST_F(Publisher, finishingCutsTheWaitForTheNextTryShort) {
    make();
    publisher->start();
    for (int i = 0; i < 6; ++i) {  // the wait is 32 s now
        broker.refuse(ConnectFailure::Unreachable);
        const int before = broker.connects;
        while (broker.connects == before) wait(100);
    }
    // This refusal leaves the publisher waiting with no try open, which is the state finish() has
    // to cut short.
    broker.refuse(ConnectFailure::Unreachable);
    wait(100);
    const int before = broker.connects;
    publisher->finish();
    // finish() connects by itself, without a tick in between.
    EXPECT_EQ(broker.connects, before + 1);
    // That try is the last: the recording is over.
    broker.refuse(ConnectFailure::Unreachable, "still refused");
    wait(100);
    EXPECT_TRUE(publisher->done());
    // A retry of -1 says that no further try will come.
    EXPECT_EQ(told.back(), "unreachable still refused retry -1");
}

TEST_F(Publisher, aConnectWithoutAnswerTimesOutAndIsTriedAgain) {
    make(with([](PublisherSettings& s) { s.connectTimeoutMs = 5000; }));
    publisher->start();
    // No answer is queued, so nothing but the clock can end this try. At 5000 ms the publisher
    // aborts it and goes into the same back-off as after a refusal.
    wait(5000);
    EXPECT_EQ(broker.aborts, 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front(), "unreachable no answer within 5 s retry 1000");
    wait(1000);
    EXPECT_EQ(broker.connects, 2);
}

TEST_F(Publisher, aBrokerThatDropsEveryConnectionAtOnceIsTriedLessAndLessOften) {
    make();
    connectNow();
    std::vector<std::int64_t> retries;
    // Each connection is accepted and lost again within moments. The wait still doubles, so a
    // connect alone does not reset the back-off.
    for (int i = 0; i < 4; ++i) {
        broker.drop();
        wait(100);
        // The retry time is the last word of the line told.
        retries.push_back(std::stoll(told.back().substr(told.back().rfind(' ') + 1)));
        while (!broker.connecting) wait(100);
        broker.accept();
        wait(100);
    }
    EXPECT_EQ(retries, (std::vector<std::int64_t>{1000, 2000, 4000, 8000}));
    // One that held a minute starts the back-off over.
    wait(60'000);
    // Without the minute held, this fifth loss would give 16000.
    broker.drop();
    wait(100);
    EXPECT_EQ(told.back(), "lost closed retry 1000");
}

TEST_F(Publisher, aReasonThatChangesIsToldAgain) {
    make();
    publisher->start();
    broker.refuse(ConnectFailure::Unreachable, "Connection refused");
    // 100 ms for the answer and 1000 ms of back-off: the second try opens exactly at the end. The
    // 2100 below is the same with the doubled wait.
    wait(1100);
    broker.refuse(ConnectFailure::LoginRefused, "Connection Refused: not authorised.");
    wait(2100);
    broker.refuse(ConnectFailure::LoginRefused, "Connection Refused: not authorised.");
    wait(100);
    // The third refusal repeats the second's reason and is not told. A new reason does not restart
    // the back-off, hence 2000.
    EXPECT_EQ(told, (std::vector<std::string>{"unreachable Connection refused retry 1000",
                                              "unreachable Connection Refused: not authorised. retry 2000"}));
}

TEST_F(Publisher, theLinkIsPublishedRetainedWhenItChangesAndAtEachConnect) {
    make(with([](PublisherSettings& s) { s.discovery = false; }));
    publisher->setLink(true);  // before any connection: kept for it
    connectNow();
    auto links = [&] {
        std::vector<std::string> out;
        for (const Published& p : broker.published)
            if (p.message.topic == "pm48/bench/link") {
                EXPECT_TRUE(p.message.retained);
                out.push_back(p.message.payload);
            }
        return out;
    };
    EXPECT_EQ(links(), std::vector<std::string>{"up"});
    // The same state again sends nothing. The change after it goes out at once, as no tick passes
    // before the check.
    publisher->setLink(true);
    publisher->setLink(false);
    EXPECT_EQ(links(), (std::vector<std::string>{"up", "down"}));
}

TEST_F(Publisher, forgettingClearsEveryRetainedTopicOfTheMeterAndFinishes) {
    make(with([](PublisherSettings& s) { s.forget = true; }));
    connectNow();
    std::vector<std::string> topics;
    for (const Published& p : broker.published) {
        EXPECT_TRUE(p.message.retained) << p.message.topic;
        // In MQTT an empty retained message makes the broker drop the one it keeps for that topic.
        EXPECT_EQ(p.message.payload, "") << p.message.topic;
        topics.push_back(p.message.topic);
    }
    // The 13 discovery configs, the availability and the link. State messages are not retained, so
    // there is nothing of them to clear.
    EXPECT_EQ(topics.size(), 15u);
    EXPECT_NE(std::find(topics.begin(), topics.end(), "homeassistant/sensor/pm48_bench/voltage_V/config"),
              topics.end());
    EXPECT_NE(std::find(topics.begin(), topics.end(), "homeassistant/binary_sensor/pm48_bench/link/config"),
              topics.end());
    EXPECT_NE(std::find(topics.begin(), topics.end(), "pm48/bench/availability"), topics.end());
    EXPECT_FALSE(publisher->done());
    broker.ackAll();
    wait(100);
    // Nobody called finish(): with forget set, the publisher ends by itself once the broker has
    // taken the empty messages.
    EXPECT_TRUE(publisher->done());
    EXPECT_EQ(broker.disconnects, 1);
}

}  // namespace
}  // namespace pm48::publish::test
