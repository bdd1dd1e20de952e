#pragma once
// frameHex and ringHex: 101 slots of one byte each, shown as two upper-case hex
// digits, or "0" for a slot that has never been filled (which counts as 0).
#include <array>
#include <cstdint>
#include <string>

namespace pm48 {

// Appends one byte as two upper-case hex digits (the receive echo, dumps).
inline void appendHexByte(std::string& out, std::uint8_t b) {
    static const char digits[] = "0123456789ABCDEF";
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
}

inline std::string hexByte(std::uint8_t b) {
    std::string s;
    appendHexByte(s, b);
    return s;
}

class ByteSlots {
public:
    static constexpr int kSize = 101;
    ByteSlots() { clear(); }
    void clear() { slots_.fill(-1); }
    void set(int i, std::uint8_t b) { slots_[static_cast<std::size_t>(i)] = b; }
    bool filled(int i) const { return slots_[static_cast<std::size_t>(i)] >= 0; }
    // The slot's value; a never-filled slot counts 0.
    std::uint8_t value(int i) const { return filled(i) ? static_cast<std::uint8_t>(slots_[static_cast<std::size_t>(i)]) : 0; }
    std::string text(int i) const { return filled(i) ? hexByte(value(i)) : std::string("0"); }

private:
    std::array<std::int16_t, kSize> slots_;
};

}  // namespace pm48
