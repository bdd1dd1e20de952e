#pragma once
// The meter's 52-byte frame by field name: header FA FC, 50 frame bytes, the
// check byte last. pm48-replay and pm48-sim build frames from it.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pm48 {

constexpr int kFrameLength = 52;

struct FrameField {
    const char* name;
    int firstByte;  // frame byte number, 1 to 50
    int width;      // 1, 2 or 4 bytes, big-endian
};

// In frame order: volt voltPoint ... select spare check.
const std::vector<FrameField>& frameFields();
const FrameField* findFrameField(const std::string& name);

// Whether a value can be written into a field of this width (signed or unsigned).
bool fitsField(const FrameField& field, std::int64_t value);

using FrameBytes = std::array<std::uint8_t, kFrameLength>;
// Fields not given are 0; the check byte is computed unless "check" is given.
FrameBytes buildFrame(const std::map<std::string, std::int64_t>& values);
// (FA + FC + frame bytes 1 to 48) modulo 256 for a frame laid out as on the line.
std::uint8_t frameCheck(const FrameBytes& frame);

}  // namespace pm48
