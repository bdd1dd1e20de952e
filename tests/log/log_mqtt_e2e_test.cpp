// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-log --mqtt against a real Mosquitto, with pm48-sim as the meter and
// mosquitto_sub as the subscriber: every reading arrives value for value
// beside the discovery configs and the availability; a broker stopped and
// started again loses none; TLS with a test CA, and a certificate for
// another name refused; brokers that close, refuse the login or speak no
// MQTT, each said and the file complete; command lines and files that are
// wrong; a meter forgotten. The publisher's logic is tests/publish's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>

#include "protocol/frame.h"
#include "publish/state_payload.h"
#include "record/reading_decoder.h"
#include "servers.h"

namespace pm48::publish::test {
namespace {

using sim::test::contentOf;
using sim::test::readLines;
using sim::test::temporaryPath;
using sim::test::waitUntil;

const std::string kSim = PM48_SIM_PATH;
const std::string kLog = PM48_LOG_PATH;

// Every good frame the simulator logged, as the state payload's object
// without the times a recording adds.
std::vector<nlohmann::json> loggedReadings(const std::string& simLog) {
    std::vector<nlohmann::json> out;
    record::ShownPrefixes shown;
    for (const std::string& l : readLines(simLog)) {
        auto e = nlohmann::json::parse(l, nullptr, false);
        if (e.is_discarded() || !e.contains("frame") || !e["good"].get<bool>()) continue;
        protocol::FieldValues fields;
        for (const auto& [k, v] : e["fields"].items()) fields[k] = v.get<std::int64_t>();
        const protocol::FrameBody body = protocol::buildBody(fields);
        auto j = nlohmann::json::parse(statePayload({0, 0, record::decodeReading(body, shown)}));
        shown = record::prefixesAfter(body, shown);
        j.erase("time"), j.erase("elapsed_s");
        out.push_back(j);
    }
    return out;
}

nlohmann::json withoutTimes(const std::string& payload) {
    auto j = nlohmann::json::parse(payload);
    j.erase("time"), j.erase("elapsed_s");
    return j;
}

// The first occurrence of each, in order: what a subscriber keeps of a
// stream that may repeat what was in flight across a reconnect.
std::vector<std::string> firstOfEach(const std::vector<std::string>& in) {
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const std::string& s : in)
        if (seen.insert(s).second) out.push_back(s);
    return out;
}

class LogToBroker : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& f : {simLog_, out_, err_, config_, credentials_}) std::remove(f.c_str());
    }
    std::unique_ptr<ChildProcess> startSim(const std::string& seed) {
        auto sim = std::make_unique<ChildProcess>(
            std::vector<std::string>{kSim, "--rate", "36", "--seed", seed, "--split", "--log", simLog_});
        pty_ = sim->readLine();
        return sim;
    }
    // pm48-log on the simulator's line, its standard error in err_.
    std::unique_ptr<ChildProcess> startLog(const std::vector<std::string>& args,
                                           const std::vector<std::string>& env = {}) {
        std::string line = "exec '" + kLog + "' --wait 20 --format jsonl";
        if (!pty_.empty()) line += " --port '" + pty_ + "'";
        for (const std::string& a : args) line += " '" + a + "'";
        line += " 2>'" + err_ + "'";
        return std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", line}, env);
    }
    std::optional<int> runLog(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        return startLog(args, env)->waitForExit();
    }
    static std::string url(int port, const char* scheme = "mqtt") {
        return std::string(scheme) + "://" + (std::string(scheme) == "mqtts" ? "localhost" : "127.0.0.1") + ":" +
               std::to_string(port);
    }
    std::string err() const { return contentOf(err_); }

    std::string pty_;
    std::string simLog_ = temporaryPath("pm48-mqtt-e2e-sim.jsonl");
    std::string out_ = temporaryPath("pm48-mqtt-e2e.jsonl");
    std::string err_ = temporaryPath("pm48-mqtt-e2e.err");
    std::string config_ = temporaryPath("pm48-mqtt-e2e.conf");
    std::string credentials_ = temporaryPath("pm48-mqtt-e2e.credentials");
};

TEST_F(LogToBroker, everyReadingArrivesValueForValueWithTheDiscoveryAndTheAvailability) {
    Mosquitto broker;
    Subscriber sub(broker, {"pm48/#", "homeassistant/#"});
    auto sim = startSim("21");
    ASSERT_EQ(runLog({"--mqtt", url(broker.port()), "--name", "bench", "-o", out_, "--count", "60"}), 0) << err();
    sim->signal(SIGTERM);

    // pm48-log ends once the broker has every reading: the subscriber gets them too.
    const std::vector<std::string> rows = readLines(out_);
    ASSERT_EQ(rows.size(), 60u);
    ASSERT_TRUE(waitUntil([&] { return sub.payloads("pm48/bench/availability").size() >= 2; })) << err();
    EXPECT_EQ(sub.payloads("pm48/bench/state"), rows) << "the state messages are the file's rows, byte for byte";
    std::vector<nlohmann::json> got;
    for (const std::string& r : rows) got.push_back(withoutTimes(r));
    const auto sent = loggedReadings(simLog_);
    EXPECT_NE(std::search(sent.begin(), sent.end(), got.begin(), got.end()), sent.end())
        << "the readings are no run of the frames sent; first " << got.front();

    EXPECT_EQ(sub.payloads("pm48/bench/availability"), (std::vector<std::string>{"online", "offline"}));
    EXPECT_EQ(sub.payloads("pm48/bench/link").front(), "up");
    std::set<std::string> configs;
    for (const std::string& l : sub.lines())
        if (l.starts_with("homeassistant/")) configs.insert(l.substr(0, l.find(' ')));
    EXPECT_EQ(configs.size(), 13u);
    const auto energy = nlohmann::json::parse(sub.payloads("homeassistant/sensor/pm48_bench/energy_Wh/config").at(0));
    EXPECT_EQ(energy["state_class"], "total_increasing");
    EXPECT_EQ(energy["device"]["model"], "PM-48");
}

TEST_F(LogToBroker, aBrokerStoppedAndStartedAgainLosesNoReading) {
    BrokerConfig keep;
    keep.persistence = true;  // the subscriber's session and its messages survive the restart
    Mosquitto broker(keep);
    Subscriber sub(broker, {"pm48/bench/state"}, true);
    auto sim = startSim("22");
    auto log = startLog({"--mqtt", url(broker.port()), "--name", "bench", "-o", out_, "--count", "250"});
    ASSERT_TRUE(waitUntil([&] { return sub.payloads("pm48/bench/state").size() >= 40; })) << err();
    broker.stop();
    ASSERT_TRUE(waitUntil([&] { return err().find("lost the broker") != std::string::npos; })) << err();
    // A second of readings kept while it is away, then it is back.
    const std::size_t rowsAtStop = readLines(out_).size();
    ASSERT_TRUE(waitUntil([&] { return readLines(out_).size() >= rowsAtStop + 36; }));
    broker.start();
    ASSERT_EQ(log->waitForExit(), 0) << err() << broker.log();
    sim->signal(SIGTERM);

    const std::vector<std::string> rows = readLines(out_);
    ASSERT_EQ(rows.size(), 250u);
    ASSERT_TRUE(waitUntil([&] { return firstOfEach(sub.payloads("pm48/bench/state")).size() >= rows.size(); }))
        << firstOfEach(sub.payloads("pm48/bench/state")).size() << " of " << rows.size() << "\n"
        << err();
    // In order, each reading once but for repeats of those in flight at the stop.
    EXPECT_EQ(firstOfEach(sub.payloads("pm48/bench/state")), rows);
    EXPECT_NE(err().find("the broker at " + url(broker.port()) + " is back"), std::string::npos) << err();
}

TEST_F(LogToBroker, tlsChecksTheCertificateAndItsName) {
    const TestCa& ca = testCa();
    BrokerConfig good, wrong;
    good.certificate = "good";
    wrong.certificate = "wrong";
    Mosquitto goodBroker(good), wrongBroker(wrong);
    auto sim = startSim("23");
    // The test CA given, or in place of the system's.
    EXPECT_EQ(runLog({"--mqtt", url(goodBroker.port(), "mqtts"), "--mqtt-ca", ca.caCert, "--name", "bench", "--count",
                      "20", "-o", out_}),
              0)
        << err();
    std::remove(out_.c_str());
    EXPECT_EQ(runLog({"--mqtt", url(goodBroker.port(), "mqtts"), "--name", "bench", "--count", "20", "-o", out_},
                     {"SSL_CERT_FILE=" + ca.caCert}),
              0)
        << err();
    std::remove(out_.c_str());
    // The system's CAs do not know the test CA; a certificate for another name is refused.
    EXPECT_EQ(runLog({"--mqtt", url(goodBroker.port(), "mqtts"), "--name", "bench", "--count", "20", "-o", out_}), 3);
    EXPECT_NE(err().find("no TLS connection to the broker at " + url(goodBroker.port(), "mqtts") +
                         ": certificate verify failed"),
              std::string::npos)
        << err();
    std::remove(out_.c_str());
    EXPECT_EQ(runLog({"--mqtt", url(wrongBroker.port(), "mqtts"), "--mqtt-ca", ca.caCert, "--name", "bench", "--count",
                      "20", "-o", out_}),
              3);
    EXPECT_NE(err().find("no TLS connection to the broker at " + url(wrongBroker.port(), "mqtts") +
                         ": host name verification failed"),
              std::string::npos)
        << err();
    EXPECT_EQ(readLines(out_).size(), 20u) << "the file is recorded whatever the broker";
}

TEST_F(LogToBroker, aBrokerThatFailsIsSaidAndTheFileIsComplete) {
    BrokerConfig login;
    login.user = "pm48";
    login.password = "s3cret";
    Mosquitto locked(login);
    FakePeer closes(FakePeer::Kind::Closes), garbage(FakePeer::Kind::Garbage);
    std::ofstream(credentials_) << "username pm48\npassword wrong\n";
    ::chmod(credentials_.c_str(), 0600);
    struct Case {
        std::string url, said;
    } cases[] = {
        {url(locked.port()),
         "the broker at " + url(locked.port()) + " refused the login: Connection Refused: not authorised"},
        {url(closes.port()), "the broker at " + url(closes.port()) + " closed the connection"},
        {url(garbage.port()), "the broker at " + url(garbage.port()) + " does not speak MQTT"},
    };
    auto sim = startSim("24");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::remove(out_.c_str());
        EXPECT_EQ(runLog({"--mqtt", c.url, "--mqtt-credentials", credentials_, "--name", "bench", "--count", "20", "-o",
                          out_}),
                  3);
        EXPECT_NE(err().find(c.said), std::string::npos) << err();
        EXPECT_NE(err().find("readings that never reached the broker at " + c.url + ": 20"), std::string::npos)
            << err();
        EXPECT_EQ(err().find("wrong"), std::string::npos) << "no secret is ever shown";
        EXPECT_EQ(readLines(out_).size(), 20u);
    }
    // The right password, from the environment this time.
    std::remove(out_.c_str());
    EXPECT_EQ(runLog({"--mqtt", url(locked.port()), "--name", "bench", "--count", "20", "-o", out_},
                     {"PM48_MQTT_USERNAME=pm48", "PM48_MQTT_PASSWORD=s3cret"}),
              0)
        << err();
}

TEST_F(LogToBroker, aWrongLineOrFileEndsBeforeAnythingIsRecorded) {
    std::ofstream(credentials_) << "username pm48\npassword s3cret\n";
    ::chmod(credentials_.c_str(), 0644);
    std::ofstream(config_) << "# the bench\nname bench\n\ncolour blue\n";
    struct Case {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--mqtt", "mqtt://127.0.0.1:1", "--mqtt-credentials", credentials_},
         credentials_ + " may be read by others (mode 0644); let only its owner read it: chmod 600 " + credentials_},
        {{"--mqtt", "http://broker"}, "--mqtt 'http://broker' takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"},
        {{"--mqtt", "mqtt://me:s3cret@broker"}, "takes no user name or password"},
        {{"--config", config_}, config_ + ", line 4: unknown option 'colour'"},
        {{"--config", config_ + ".none"}, "cannot read " + config_ + ".none: No such file or directory"},
        {{"--mqtt-qos", "0"}, "--mqtt-qos needs --mqtt URL"},
        {{"--mqtt", "mqtt://broker", "--mqtt-ca", credentials_}, "--mqtt-ca needs an mqtts:// URL"},
        {{"--metrics", "localhost:9148"}, "--metrics 'localhost:9148' takes an IP address before the port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", out_});
        EXPECT_EQ(runLog(args), 2);
        EXPECT_NE(err().find(c.said), std::string::npos) << err();
        EXPECT_EQ(err().find("s3cret"), std::string::npos) << "no secret is ever shown";
        EXPECT_FALSE(std::ifstream(out_).good()) << "nothing recorded";
    }
}

TEST_F(LogToBroker, aForgottenMeterLeavesNothingRetained) {
    Mosquitto broker;
    auto retained = [&] {
        // Only what the broker keeps: a subscriber that joins late gets it at once.
        ChildProcess sub({"/bin/sh", "-c",
                          "exec mosquitto_sub -h 127.0.0.1 -p " + std::to_string(broker.port()) +
                              " -t 'pm48/#' -t 'homeassistant/#' -v --retained-only -W 1 2>/dev/null"});
        std::vector<std::string> lines;
        for (std::string l; !(l = sub.readLine()).empty();) lines.push_back(l);
        return lines;
    };
    auto sim = startSim("25");
    ASSERT_EQ(runLog({"--mqtt", url(broker.port()), "--name", "bench", "--count", "10"}), 0) << err();
    sim->signal(SIGTERM);
    sim->waitForExit();
    EXPECT_EQ(retained().size(), 15u) << "13 configs, the availability and the link";
    pty_.clear();
    ASSERT_EQ(runLog({"--mqtt", url(broker.port()), "--name", "bench", "--mqtt-forget"}), 0) << err();
    EXPECT_NE(err().find("the meter bench is removed from the broker at " + url(broker.port())), std::string::npos)
        << err();
    EXPECT_EQ(retained(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pm48::publish::test
