/*
 * Keeps one table of the frame's fields, used for lookup by name and for building whole frames.
 * buildFrame finds each given name there, writes its value in place, skips names it does not find,
 * and ends with frameCheck. A field's byte number plus one is its array index, since FA FC fill 0
 * and 1.
 */
#include "reception/frame_layout.h"

namespace pm48 {

const std::vector<FrameField>& frameFields() {
    static const std::vector<FrameField> fields = {
        {"volt", 1, 2},        {"voltPoint", 3, 2},    {"amp", 5, 2},         {"ampPoint", 7, 2},
        {"ampPrefix", 9, 2},   {"watt", 11, 2},        {"wattPoint", 13, 2},  {"wattPrefix", 15, 2},
        {"fourth", 17, 2},     {"fourthPoint", 19, 2}, {"fourthBlink", 21, 2}, {"temp", 23, 2},
        {"ah", 25, 4},         {"ahPoint", 29, 2},     {"wh", 31, 4},         {"whPoint", 35, 2},
        {"time", 37, 2},       {"colonBlink", 39, 2},  {"onOff", 41, 1},      {"mode", 42, 1},
        {"set1", 43, 2},       {"set2", 45, 2},        {"select", 47, 2},     {"spare", 49, 1},
        {"check", 50, 1},
    };
    return fields;
}

const FrameField* findFrameField(const std::string& name) {
    for (const FrameField& f : frameFields())
        if (name == f.name) return &f;
    return nullptr;
}

// Takes both the signed and the unsigned reading of a width: one byte gives span 256, so -128 to
// 255 pass.
bool fitsField(const FrameField& field, std::int64_t value) {
    const std::int64_t span = std::int64_t{1} << (8 * field.width);
    return value >= -(span / 2) && value < span;
}

std::uint8_t frameCheck(const FrameBytes& frame) {
    unsigned sum = 0xFA + 0xFC;
    // Byte 49 stays out of the sum. With all fields 0 the sum is 1F6, so the check is F6.
    for (int n = 1; n <= 48; ++n) sum += frame[static_cast<std::size_t>(n + 1)];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

FrameBytes buildFrame(const std::map<std::string, std::int64_t>& values) {
    FrameBytes frame{};
    frame[0] = 0xFA;
    frame[1] = 0xFC;
    for (const auto& [name, value] : values) {
        const FrameField* f = findFrameField(name);
        if (!f) continue;
        // Unsigned, so a negative value is written as two's complement: -2 in two bytes becomes FF
        // FE.
        auto v = static_cast<std::uint64_t>(value);
        for (int i = 0; i < f->width; ++i)
            frame[static_cast<std::size_t>(f->firstByte + 1 + i)] =
                static_cast<std::uint8_t>(v >> (8 * (f->width - 1 - i)));
    }
    // Comes last because it sums the bytes the loop has written.
    if (!values.count("check")) frame[51] = frameCheck(frame);
    return frame;
}

}  // namespace pm48
