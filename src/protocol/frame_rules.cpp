// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/frame_rules.h"

namespace pm48::protocol {

void appendClockPart(std::string& out, std::int32_t part) {
    // The lower bound keeps a negative part from being padded to "0-5"; it stays "-5".
    if (part >= 0 && part < 10) out.push_back('0');
    out += std::to_string(part);
}

}  // namespace pm48::protocol
