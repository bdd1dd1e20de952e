// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meter's measurement frame, as it travels on the line: the header FA FC,
// then 50 frame bytes. Frame byte n (1 to 50) is the n-th byte behind the
// header; multi-byte fields are big-endian, 2-byte fields signed 16-bit,
// 4-byte fields signed 32-bit, 1-byte fields unsigned. Frame byte 50 is the
// check byte. Plain functions, no state: the receive path, the rendering, the
// recorder, the replay and the simulator all read and build frames here.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pm48::protocol {

constexpr std::uint8_t kHeader1 = 0xFA;
constexpr std::uint8_t kHeader2 = 0xFC;
constexpr int kFrameBytes = 50;
constexpr int kLineFrameLength = kFrameBytes + 2;

// Frame bytes 1 to 50; body[n - 1] is frame byte n.
using FrameBody = std::array<std::uint8_t, kFrameBytes>;
// Header and body as on the line: 52 bytes.
using LineFrame = std::array<std::uint8_t, kLineFrameLength>;

struct Field {
    std::string_view name;
    int firstByte;  // frame byte number, 1 to 50
    int width;      // 1, 2 or 4 bytes
    bool isSigned;
};

// In frame order.
inline constexpr std::array<Field, 25> kFields = {{
    {"volt", 1, 2, true},      {"voltPoint", 3, 2, true},    {"amp", 5, 2, true},          {"ampPoint", 7, 2, true},
    {"ampPrefix", 9, 2, true}, {"watt", 11, 2, true},        {"wattPoint", 13, 2, true},   {"wattPrefix", 15, 2, true},
    {"fourth", 17, 2, true},   {"fourthPoint", 19, 2, true}, {"fourthBlink", 21, 2, true}, {"temp", 23, 2, true},
    {"ah", 25, 4, true},       {"ahPoint", 29, 2, true},     {"wh", 31, 4, true},          {"whPoint", 35, 2, true},
    {"time", 37, 2, true},     {"colonBlink", 39, 2, true},  {"onOff", 41, 1, false},      {"mode", 42, 1, false},
    {"set1", 43, 2, true},     {"set2", 45, 2, true},        {"select", 47, 2, true},      {"spare", 49, 1, false},
    {"check", 50, 1, false},
}};

// The fields by name, for code that reads one field.
namespace field {
inline constexpr const Field& volt = kFields[0];
inline constexpr const Field& voltPoint = kFields[1];
inline constexpr const Field& amp = kFields[2];
inline constexpr const Field& ampPoint = kFields[3];
inline constexpr const Field& ampPrefix = kFields[4];
inline constexpr const Field& watt = kFields[5];
inline constexpr const Field& wattPoint = kFields[6];
inline constexpr const Field& wattPrefix = kFields[7];
inline constexpr const Field& fourth = kFields[8];
inline constexpr const Field& fourthPoint = kFields[9];
inline constexpr const Field& fourthBlink = kFields[10];
inline constexpr const Field& temp = kFields[11];
inline constexpr const Field& ah = kFields[12];
inline constexpr const Field& ahPoint = kFields[13];
inline constexpr const Field& wh = kFields[14];
inline constexpr const Field& whPoint = kFields[15];
inline constexpr const Field& time = kFields[16];
inline constexpr const Field& colonBlink = kFields[17];
inline constexpr const Field& onOff = kFields[18];
inline constexpr const Field& mode = kFields[19];
inline constexpr const Field& set1 = kFields[20];
inline constexpr const Field& set2 = kFields[21];
inline constexpr const Field& select = kFields[22];
inline constexpr const Field& spare = kFields[23];
inline constexpr const Field& check = kFields[24];
}  // namespace field

const Field* findField(std::string_view name);

// Frame byte n, 1 to 50.
inline std::uint8_t frameByte(const FrameBody& body, int n) { return body[static_cast<std::size_t>(n - 1)]; }

// A field's value, sign-extended by the field's width and signedness.
std::int32_t read(const FrameBody& body, const Field& f);
// Whether a value can be written into a field (as signed or as unsigned).
bool fits(const Field& f, std::int64_t value);
// Writes a value into a field, big-endian, keeping its low bytes.
void write(FrameBody& body, const Field& f, std::int64_t value);

// (FA + FC + frame bytes 1 to 48) modulo 256.
std::uint8_t checkByte(const FrameBody& body);
// The check byte computed equals frame byte 50.
inline bool checkPasses(const FrameBody& body) { return checkByte(body) == frameByte(body, 50); }

// Field values by name, as scripts and the simulator give them.
using FieldValues = std::map<std::string, std::int64_t, std::less<>>;
// Named fields (others 0); the check byte is computed unless "check" is given.
// Unknown names are ignored: callers validate names with findField.
FrameBody buildBody(const FieldValues& values);
LineFrame toLine(const FrameBody& body);
inline LineFrame buildLine(const FieldValues& values) { return toLine(buildBody(values)); }
// The body of a 52-byte line frame; nothing when the header is not FA FC.
std::optional<FrameBody> fromLine(std::span<const std::uint8_t> line);

// Hex byte text: each byte as exactly two upper-case digits, "00" to "FF".
void appendHex(std::string& out, std::uint8_t b);
std::string hexByte(std::uint8_t b);
std::string hexOf(std::span<const std::uint8_t> bytes);
// The value of one hex digit, either case; -1 for any other character.
int hexDigitValue(char c);
// Two hex digits, either case, to a byte; nothing for any other text.
std::optional<std::uint8_t> parseHexByte(std::string_view twoDigits);

}  // namespace pm48::protocol
