// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Home Assistant's MQTT discovery: one retained config message for each
// reading of the state topic under homeassistant/sensor/pm48_METER/KEY/config,
// and one for the link under homeassistant/binary_sensor/…, all naming the
// availability topic and one device, so the meter shows up in Home Assistant
// with no configuration. The energy and the charge are counters the meter
// may reset (state class total_increasing); forgetting the meter sends an
// empty retained message to each config topic, and clears the retained
// availability and link.
#include <string>
#include <vector>

#include "publish/meter_topics.h"
#include "publish/mqtt_message.h"

namespace pm48::publish {

constexpr const char* kDiscoveryPrefix = "homeassistant";

// softwareVersion: "pm48-log 3.0.1".
std::vector<MqttMessage> discoveryConfigs(const MeterTopics& topics, const std::string& softwareVersion);
std::vector<MqttMessage> forgetMessages(const MeterTopics& topics);

}  // namespace pm48::publish
