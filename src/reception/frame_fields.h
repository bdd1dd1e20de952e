#pragma once
// Reading the meter's fields from the frame buffer: frame byte n is slot n,
// multi-byte fields are big-endian and signed.
#include <cstdint>

#include "shell/byte_slots.h"

namespace pm48 {

inline std::int16_t field16(const ByteSlots& f, int first) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((f.value(first) << 8) | f.value(first + 1)));
}

inline std::int32_t field32(const ByteSlots& f, int first) {
    std::uint32_t v = (static_cast<std::uint32_t>(f.value(first)) << 24) |
                      (static_cast<std::uint32_t>(f.value(first + 1)) << 16) |
                      (static_cast<std::uint32_t>(f.value(first + 2)) << 8) | f.value(first + 3);
    return static_cast<std::int32_t>(v);
}

inline bool field8(const ByteSlots& f, int slot) { return f.value(slot) != 0; }

// Frame bytes of each field.
namespace frame_byte {
constexpr int kVolt = 1, kVoltPoint = 3, kAmp = 5, kAmpPoint = 7, kAmpPrefix = 9, kWatt = 11, kWattPoint = 13,
              kWattPrefix = 15, kFourth = 17, kFourthPoint = 19, kFourthBlink = 21, kTemp = 23, kAh = 25,
              kAhPoint = 29, kWh = 31, kWhPoint = 35, kTime = 37, kColonBlink = 39, kOnOff = 41, kMode = 42,
              kSet1 = 43, kSet2 = 45, kSelect = 47, kSpare = 49, kCheck = 50;
}

}  // namespace pm48
