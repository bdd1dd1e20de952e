// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meter's name in topics, discovery ids and metric labels: letters,
// digits, '-' and '_' only (MQTT's wildcards and separators, and anything
// Home Assistant will not take in an id, become '_'). Without --name it comes
// from the device, by the name that stays when the adapter is plugged in
// again: a link the user gave (a udev rule's name, a /dev/serial/by-id
// entry), else the by-id entry that leads to the device, else the device's
// own name.
#include <string>
#include <string_view>

namespace pm48::publish {

std::string safeMeterId(std::string_view name);

std::string meterIdOfDevice(const std::string& devicePath, const std::string& byIdDir = "/dev/serial/by-id");

}  // namespace pm48::publish
