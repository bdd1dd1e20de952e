// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decodes one accepted frame into a Reading: each figure's true value from
// its digits and point position (not the caption, which point placement
// garbles for long values), in SI units. Pure: what the frame alone cannot
// say, the prefixes after a flag other than 0 or 1, comes from the caller.
#include <cstdint>
#include <string>

#include "protocol/frame.h"
#include "record/reading.h"

namespace pm48::record {

// The prefixes as the window shows them: "M" over the current unit, "K" over
// the power unit. A frame whose prefix flag is 0 or 1 sets them itself.
struct ShownPrefixes {
    bool milli = true;
    bool kilo = true;
};

// The prefixes after the window has drawn this frame: a flag of 0 or 1 sets
// its prefix, any other leaves it as it was shown before.
ShownPrefixes prefixesAfter(const protocol::FrameBody& body, ShownPrefixes before);

// shown: the prefixes as the window showed them before this frame.
Reading decodeReading(const protocol::FrameBody& body, ShownPrefixes shown);

// digits × 10^exponent, with one rounding at most, so 123 × 10^-1 is the
// double nearest 12.3 and prints as 12.3.
double scaledDecimal(std::int32_t digits, int exponent);
// The clock as the window shows it: whole sixties, a colon, the rest, each at
// least two digits ("01:05"; a negative count shows "00:-5").
std::string clockText(std::int32_t count);

}  // namespace pm48::record
