// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/discovery.h"

#include <nlohmann/json.hpp>

namespace pm48::publish {

namespace {

// One row for each sensor config. discoveryConfigs copies over only the members that are not null
// and an option list that is not empty, so an absent attribute leaves its key out of the JSON
// instead of appearing as null.
struct Sensor {
    const char* key;  // in the state payload
    const char* name;
    const char* deviceClass;  // nullptr: none
    const char* unit;
    const char* stateClass;
    std::vector<const char*> options;  // for an enum
};

// The readings of the state topic that a dashboard shows; the selection code
// and the recording's own time and elapsed_s are left out.
const std::vector<Sensor>& sensors() {
    // Each key does three jobs: it names the value in the state payload, ends the unique id and is
    // part of the config topic. Renaming one therefore makes a new entity in Home Assistant, and
    // the old retained config stays at the broker. forgetMessages works from this list too, so it
    // no longer clears the topic of a row that was removed.
    static const std::vector<Sensor> list = {
        {"voltage_V", "Voltage", "voltage", "V", "measurement", {}},
        {"current_A", "Current", "current", "A", "measurement", {}},
        {"power_W", "Power", "power", "W", "measurement", {}},
        {"fourth", "Fourth figure", nullptr, "Ah", "measurement", {}},
        {"temperature_C", "Temperature", "temperature", "°C", "measurement", {}},
        {"charge_Ah", "Charge", nullptr, "Ah", "total_increasing", {}},
        {"energy_Wh", "Energy", "energy", "Wh", "total_increasing", {}},
        {"clock", "Clock", nullptr, nullptr, nullptr, {}},
        {"output", "Output", "enum", nullptr, nullptr, {"on", "off"}},
        {"mode", "Mode", "enum", nullptr, nullptr, {"CV", "CC"}},
        {"setting1", "Setting 1", nullptr, nullptr, "measurement", {}},
        {"setting2", "Setting 2", nullptr, nullptr, "measurement", {}},
    };
    return list;
}

std::string nodeId(const MeterTopics& t) { return "pm48_" + t.meter; }

// For the meter "bench" and the key "voltage_V" this gives
// homeassistant/sensor/pm48_bench/voltage_V/config.
std::string configTopic(const MeterTopics& t, const char* component, const char* key) {
    return std::string(kDiscoveryPrefix) + "/" + component + "/" + nodeId(t) + "/" + key + "/config";
}

nlohmann::json common(const MeterTopics& t, const std::string& key, const std::string& name,
                      const std::string& softwareVersion) {
    // nlohmann turns a list of pairs that each start with a string into an object. The device
    // identifier is the same in each config, which is how Home Assistant groups the entities under
    // one device; unique_id adds the key to tell them apart.
    return {
        {"name", name},
        {"unique_id", nodeId(t) + "_" + key},
        {"object_id", nodeId(t) + "_" + key},
        {"availability_topic", t.availability()},
        {"payload_available", "online"},
        {"payload_not_available", "offline"},
        {"device",
         {{"identifiers", {nodeId(t)}},
          {"name", "PM-48 " + t.meter},
          {"manufacturer", "KAVRO"},
          {"model", "PM-48"},
          {"sw_version", softwareVersion}}},
    };
}

}  // namespace

std::vector<MqttMessage> discoveryConfigs(const MeterTopics& t, const std::string& softwareVersion) {
    std::vector<MqttMessage> out;
    for (const Sensor& s : sensors()) {
        nlohmann::json c = common(t, s.key, s.name, softwareVersion);
        c["state_topic"] = t.state();
        // The state topic carries all readings in one JSON payload, and the template picks one:
        // "{{ value_json.voltage_V }}".
        c["value_template"] = std::string("{{ value_json.") + s.key + " }}";
        if (s.deviceClass) c["device_class"] = s.deviceClass;
        if (s.unit) c["unit_of_measurement"] = s.unit;
        if (s.stateClass) c["state_class"] = s.stateClass;
        if (!s.options.empty()) c["options"] = s.options;
        out.push_back({configTopic(t, "sensor", s.key), c.dump(), true});
    }
    // The link has a topic of its own with plain text, so it needs no template; the two payloads
    // map "up" and "down" to the on and off of a binary sensor.
    nlohmann::json link = common(t, "link", "Link", softwareVersion);
    link["state_topic"] = t.link();
    link["payload_on"] = "up";
    link["payload_off"] = "down";
    link["device_class"] = "connectivity";
    link["entity_category"] = "diagnostic";
    out.push_back({configTopic(t, "binary_sensor", "link"), link.dump(), true});
    return out;
}

std::vector<MqttMessage> forgetMessages(const MeterTopics& t) {
    std::vector<MqttMessage> out;
    // Takes the topics from discoveryConfigs, so the two cannot drift apart; the payloads are
    // thrown away, which is why the version may be empty. An empty retained message makes the
    // broker drop the one it holds. With 12 sensors and the link, 15 messages go out.
    for (const MqttMessage& m : discoveryConfigs(t, {})) out.push_back({m.topic, {}, true});
    out.push_back({t.availability(), {}, true});
    out.push_back({t.link(), {}, true});
    return out;
}

}  // namespace pm48::publish
