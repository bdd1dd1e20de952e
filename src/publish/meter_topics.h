// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One meter's topics under the prefix:
//   PREFIX/METER/state         one JSON object a reading (not retained)
//   PREFIX/METER/availability  "online" / "offline", retained; "offline" is the will
//   PREFIX/METER/link          "up" / "down", retained: whether data arrives
#include <string>

namespace pm48::publish {

struct MeterTopics {
    std::string prefix = "pm48";
    std::string meter;

    std::string state() const { return prefix + "/" + meter + "/state"; }
    std::string availability() const { return prefix + "/" + meter + "/availability"; }
    std::string link() const { return prefix + "/" + meter + "/link"; }
};

}  // namespace pm48::publish
