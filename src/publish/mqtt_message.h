// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace pm48::publish {

// Carries one message to publish and whether the broker should retain it.
struct MqttMessage {
    std::string topic;
    std::string payload;
    bool retained = false;
};

}  // namespace pm48::publish
