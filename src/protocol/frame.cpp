// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/frame.h"

namespace pm48::protocol {

// The result points into kFields itself, and is null for an unknown name, so callers test it
// before use.
const Field* findField(std::string_view name) {
    for (const Field& f : kFields)
        if (f.name == name) return &f;
    return nullptr;
}

// Bytes are joined most significant first, from the 1-based firstByte: 01 2C in a field of width 2
// gives 1 * 256 + 44 = 300.
std::int32_t read(const FrameBody& body, const Field& f) {
    std::uint32_t v = 0;
    for (int i = 0; i < f.width; ++i) v = (v << 8) | frameByte(body, f.firstByte + i);
    if (!f.isSigned) return static_cast<std::int32_t>(v);
    // Narrowing to the field's own width makes its top bit the sign: FF FE is 65534 in v, but -2
    // as a 16-bit value.
    switch (f.width) {
    case 1:
        return static_cast<std::int8_t>(v);
    case 2:
        return static_cast<std::int16_t>(v);
    default:
        return static_cast<std::int32_t>(v);
    }
}

// Accepts the signed and unsigned ranges together, whatever isSigned says: for width 1 the span is
// 256, so -128 to 255 pass and 256 does not.
bool fits(const Field& f, std::int64_t value) {
    const std::int64_t span = std::int64_t{1} << (8 * f.width);
    return value >= -(span / 2) && value < span;
}

// Stores the low width bytes in two's complement, highest first, so -2 in two bytes becomes FF FE.
// Higher bits are dropped silently: 300 in one byte leaves 2C.
void write(FrameBody& body, const Field& f, std::int64_t value) {
    auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < f.width; ++i)
        body[static_cast<std::size_t>(f.firstByte - 1 + i)] = static_cast<std::uint8_t>(v >> (8 * (f.width - 1 - i)));
}

// Both header bytes count towards the sum although the body does not hold them; only the low eight
// bits are kept.
std::uint8_t checkByte(const FrameBody& body) {
    unsigned sum = kHeader1 + kHeader2;
    for (int n = 1; n <= 48; ++n) sum += frameByte(body, n);
    return static_cast<std::uint8_t>(sum & 0xFF);
}

// Fields not named stay zero, and names that findField does not know are skipped.
FrameBody buildBody(const FieldValues& values) {
    FrameBody body{};
    for (const auto& [name, value] : values)
        if (const Field* f = findField(name)) write(body, *f, value);
    // Computed last, so that it covers every field written above; a "check" given by the caller is
    // kept as it is, even if it does not match.
    if (!values.contains("check")) write(body, field::check, checkByte(body));
    return body;
}

LineFrame toLine(const FrameBody& body) {
    LineFrame line{};
    line[0] = kHeader1;
    line[1] = kHeader2;
    // The two headers shift the body: its byte 1 lies at index 2 of the line.
    for (int n = 1; n <= kFrameBytes; ++n) line[static_cast<std::size_t>(n + 1)] = frameByte(body, n);
    return line;
}

// The length is tested first, so an empty span is refused before any byte is read. The check byte
// is not compared here.
std::optional<FrameBody> fromLine(std::span<const std::uint8_t> line) {
    if (line.size() != kLineFrameLength || line[0] != kHeader1 || line[1] != kHeader2) return std::nullopt;
    FrameBody body{};
    for (int n = 1; n <= kFrameBytes; ++n)
        body[static_cast<std::size_t>(n - 1)] = line[static_cast<std::size_t>(n + 1)];
    return body;
}

void appendHex(std::string& out, std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
}

std::string hexByte(std::uint8_t b) {
    std::string s;
    appendHex(s, b);
    return s;
}

std::string hexOf(std::span<const std::uint8_t> bytes) {
    std::string s;
    s.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) appendHex(s, b);
    return s;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Exactly two digits, of either case: "3c" gives 3 * 16 + 12 = 60, while "3", "+3" and " 3" give
// nothing.
std::optional<std::uint8_t> parseHexByte(std::string_view twoDigits) {
    if (twoDigits.size() != 2) return std::nullopt;
    int hi = hexDigitValue(twoDigits[0]), lo = hexDigitValue(twoDigits[1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    return static_cast<std::uint8_t>(hi * 16 + lo);
}

}  // namespace pm48::protocol
