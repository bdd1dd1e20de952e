// SPDX-License-Identifier: GPL-3.0-or-later
// What the meter is called and what Home Assistant is told about it: the id
// from a name or a device, the state payload, and the discovery configs.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

#include "publish/discovery.h"
#include "publish/meter_id.h"
#include "publish/state_payload.h"
#include "record/row_format.h"

namespace pm48::publish::test {
namespace {

namespace fs = std::filesystem;

// Characters that are not kept each become one underscore, so the space and the three signs of
// "+#/" give one and then three of them. An empty name falls back to "meter", since an id is a
// whole level of the topic and may not be empty.
TEST(MeterId, keepsWhatTopicsAndIdsMayHold) {
    EXPECT_EQ(safeMeterId("bench-2_A"), "bench-2_A");
    EXPECT_EQ(safeMeterId("usb-1a86_USB Serial+#/x"), "usb-1a86_USB_Serial___x");
    // The ä is two bytes in UTF-8 and each byte is replaced by itself, so one letter turns into
    // two underscores.
    EXPECT_EQ(safeMeterId("Wärme"), "W__rme");
    EXPECT_EQ(safeMeterId(""), "meter");
}

TEST(MeterId, comesFromTheNameThatStaysWhenTheAdapterComesBack) {
    // The process id keeps runs side by side apart; the removal first clears what an earlier run
    // with the same id may have left behind.
    const fs::path dir = fs::path(::testing::TempDir()) / ("pm48-meter-id-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "by-id");
    std::ofstream(dir / "ttyUSB3").put('x');
    std::ofstream(dir / "ttyUSB4").put('x');
    // Both links lead to ttyUSB3, so the checks below show which name wins for which path asked.
    fs::create_symlink(dir / "ttyUSB3", dir / "by-id" / "usb-1a86_USB_Serial-if00-port0");
    fs::create_symlink(dir / "ttyUSB3", dir / "pm48-bench");
    const std::string byId = (dir / "by-id").string();
    EXPECT_EQ(meterIdOfDevice((dir / "ttyUSB3").string(), byId), "usb-1a86_USB_Serial-if00-port0");
    EXPECT_EQ(meterIdOfDevice((dir / "pm48-bench").string(), byId), "pm48-bench") << "the user's own link";
    EXPECT_EQ(meterIdOfDevice((dir / "ttyUSB4").string(), byId), "ttyUSB4");
    // A path that does not exist is no error: its last part is the id.
    EXPECT_EQ(meterIdOfDevice((dir / "gone").string(), byId), "gone");
    fs::remove_all(dir);
}

TEST(StatePayload, isTheRowOfAJsonLinesRecording) {
    record::Row row{1'766'383'431'123, 2.5, {}};
    row.reading.voltage_V = 12.3;
    row.reading.clock = "01:05";
    std::string line;
    record::appendRow(line, record::Format::JsonLines, row);
    EXPECT_EQ(statePayload(row) + "\n", line);
    const auto j = nlohmann::json::parse(statePayload(row));
    // The row's 1766383431123 ms are written in UTC with their last three digits, 123, as the
    // fraction.
    EXPECT_EQ(j["time"], "2025-12-22T06:03:51.123Z");
    EXPECT_EQ(j["voltage_V"], 12.3);
    // A value the meter has not given is written as null. The key itself must be there, because j
    // is const and looking up a missing key in it is not allowed.
    EXPECT_TRUE(j["current_A"].is_null());
}

TEST(Discovery, eachReadingIsASensorOfOneDeviceWithTheRightClasses) {
    const MeterTopics topics{"pm48", "bench"};
    std::map<std::string, nlohmann::json> configs;
    // Collected by topic, so two configs on the same topic would fall together and the count of 13
    // below would fail.
    for (const MqttMessage& m : discoveryConfigs(topics, "pm48-log 9.9")) {
        EXPECT_TRUE(m.retained) << m.topic;
        configs[m.topic] = nlohmann::json::parse(m.payload);
    }
    ASSERT_EQ(configs.size(), 13u);
    // A nullptr means that the config should lack this key; it is compared as "", the default that
    // value() gives for a missing key.
    struct Expect {
        const char* key;
        const char* deviceClass;
        const char* unit;
        const char* stateClass;
    } expected[] = {
        {"voltage_V", "voltage", "V", "measurement"},
        {"current_A", "current", "A", "measurement"},
        {"power_W", "power", "W", "measurement"},
        {"temperature_C", "temperature", "°C", "measurement"},
        {"energy_Wh", "energy", "Wh", "total_increasing"},
        {"charge_Ah", nullptr, "Ah", "total_increasing"},
        {"mode", "enum", nullptr, nullptr},
    };
    for (const Expect& e : expected) {
        const std::string topic = std::string("homeassistant/sensor/pm48_bench/") + e.key + "/config";
        ASSERT_TRUE(configs.count(topic)) << topic;
        const nlohmann::json& c = configs[topic];
        EXPECT_EQ(c.value("device_class", ""), e.deviceClass ? e.deviceClass : "") << e.key;
        EXPECT_EQ(c.value("unit_of_measurement", ""), e.unit ? e.unit : "") << e.key;
        EXPECT_EQ(c.value("state_class", ""), e.stateClass ? e.stateClass : "") << e.key;
        EXPECT_EQ(c["state_topic"], "pm48/bench/state");
        EXPECT_EQ(c["value_template"], std::string("{{ value_json.") + e.key + " }}");
        EXPECT_EQ(c["availability_topic"], "pm48/bench/availability");
        EXPECT_EQ(c["unique_id"], std::string("pm48_bench_") + e.key);
        const nlohmann::json& d = c["device"];
        EXPECT_EQ(d["identifiers"], nlohmann::json::array({"pm48_bench"}));
        EXPECT_EQ(d["manufacturer"], "KAVRO");
        EXPECT_EQ(d["model"], "PM-48");
        EXPECT_EQ(d["sw_version"], "pm48-log 9.9");
    }
    EXPECT_EQ(configs["homeassistant/sensor/pm48_bench/mode/config"]["options"], nlohmann::json::array({"CV", "CC"}));
    // The link is a binary sensor with a topic of its own, so it can go down while the last state
    // message still stands.
    const nlohmann::json& link = configs["homeassistant/binary_sensor/pm48_bench/link/config"];
    EXPECT_EQ(link["state_topic"], "pm48/bench/link");
    EXPECT_EQ(link["device_class"], "connectivity");
    EXPECT_EQ(link["payload_on"], "up");
}

}  // namespace
}  // namespace pm48::publish::test
