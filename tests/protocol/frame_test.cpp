// SPDX-License-Identifier: GPL-3.0-or-later
// The frame-protocol module: the field table, the field readers and writers,
// the check byte, line framing and the hex byte codec. How the window shows the
// fields is left to the scenario files.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/frame.h"

namespace {

namespace protocol = pm48::protocol;
using protocol::FrameBody;

TEST(FrameFields, coverFrameBytes1To50InOrderWithoutGapOrOverlap) {
    int next = 1;
    for (const protocol::Field& f : protocol::kFields) {
        EXPECT_EQ(f.firstByte, next) << f.name;
        EXPECT_TRUE(f.width == 1 || f.width == 2 || f.width == 4) << f.name;
        EXPECT_EQ(f.isSigned, f.width > 1) << f.name;
        EXPECT_EQ(protocol::findField(f.name), &f);
        next = f.firstByte + f.width;
    }
    EXPECT_EQ(next, 51);
    EXPECT_EQ(protocol::findField("Volt"), nullptr);
    EXPECT_EQ(protocol::field::select.firstByte, 47);
    EXPECT_EQ(protocol::field::check.firstByte, 50);
}

struct ReadCase {
    const protocol::Field& field;
    std::vector<std::uint8_t> bytes;  // from the field's first byte on
    std::int32_t value;
};

TEST(FrameFields, readBigEndianSignedByWidth) {
    const ReadCase cases[] = {
        {protocol::field::volt, {0x00, 0x7B}, 123},
        {protocol::field::volt, {0x80, 0x00}, -32768},
        {protocol::field::temp, {0xFF, 0x9C}, -100},
        {protocol::field::temp, {0x00, 0xFC}, 252},
        {protocol::field::ah, {0x00, 0x01, 0x00, 0x00}, 65536},
        {protocol::field::ah, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {protocol::field::wh, {0x80, 0x00, 0x00, 0x00}, INT32_MIN},
        {protocol::field::onOff, {0xFF}, 255},
        {protocol::field::mode, {0x02}, 2},
        {protocol::field::select, {0x01, 0x06}, 0x0106},
    };
    for (const ReadCase& c : cases) {
        FrameBody body{};
        body.fill(0x55);  // neighbours must not leak into the field
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            body[static_cast<std::size_t>(c.field.firstByte - 1) + i] = c.bytes[i];
        EXPECT_EQ(protocol::read(body, c.field), c.value) << c.field.name;
    }
}

struct FitCase {
    const protocol::Field& field;
    std::int64_t value;
    bool fits;
};

TEST(FrameFields, fitTheirWidthAsSignedOrUnsigned) {
    const FitCase cases[] = {
        {protocol::field::volt, -32768, true},      {protocol::field::volt, -32769, false},
        {protocol::field::volt, 65535, true},       {protocol::field::volt, 65536, false},
        {protocol::field::ah, -2147483648LL, true}, {protocol::field::ah, -2147483649LL, false},
        {protocol::field::ah, 4294967295LL, true},  {protocol::field::ah, 4294967296LL, false},
        {protocol::field::onOff, 255, true},        {protocol::field::onOff, 256, false},
        {protocol::field::onOff, -128, true},       {protocol::field::onOff, -129, false},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(protocol::fits(c.field, c.value), c.fits) << c.field.name << " " << c.value;
}

TEST(FrameFields, writeKeepsTheLowBytesAndLeavesTheNeighbours) {
    FrameBody body{};
    protocol::write(body, protocol::field::ah, 0x12345678);
    protocol::write(body, protocol::field::ahPoint, -2);
    EXPECT_EQ(protocol::frameByte(body, 24), 0);
    EXPECT_EQ(protocol::frameByte(body, 25), 0x12);
    EXPECT_EQ(protocol::frameByte(body, 28), 0x78);
    EXPECT_EQ(protocol::frameByte(body, 29), 0xFF);
    EXPECT_EQ(protocol::frameByte(body, 30), 0xFE);
    EXPECT_EQ(protocol::frameByte(body, 31), 0);
    EXPECT_EQ(protocol::read(body, protocol::field::ahPoint), -2);
}

TEST(FrameCheck, sumsTheHeaderAndBytes1To48Only) {
    FrameBody body{};
    EXPECT_EQ(protocol::checkByte(body), 0xF6);
    body[48] = 0x5A;  // frame byte 49 is not covered
    EXPECT_EQ(protocol::checkByte(body), 0xF6);
    EXPECT_FALSE(protocol::checkPasses(body));
    body[49] = 0xF6;
    EXPECT_TRUE(protocol::checkPasses(body));
    body[0] = 0x0A;  // 0x1F6 + 0x0A wraps to 0x00
    EXPECT_EQ(protocol::checkByte(body), 0x00);
    body[47] = 0x01;
    EXPECT_EQ(protocol::checkByte(body), 0x01);
}

TEST(FrameBuild, computesTheCheckUnlessGivenAndFramesTheLine) {
    const FrameBody body = protocol::buildBody({{"volt", 2}, {"voltPoint", 4}, {"nonsense", 9}});
    EXPECT_EQ(protocol::read(body, protocol::field::volt), 2);
    EXPECT_EQ(protocol::frameByte(body, 50), 0xFC);
    EXPECT_TRUE(protocol::checkPasses(body));
    EXPECT_EQ(protocol::frameByte(protocol::buildBody({{"volt", 2}, {"check", 0x12}}), 50), 0x12);

    const protocol::LineFrame line = protocol::toLine(body);
    EXPECT_EQ(line[0], 0xFA);
    EXPECT_EQ(line[1], 0xFC);
    EXPECT_EQ(line[3], 0x02);  // frame byte n at line offset n + 1
    EXPECT_EQ(line[51], 0xFC);
    EXPECT_EQ(protocol::fromLine(line), body);
    EXPECT_EQ(protocol::buildLine({{"volt", 2}, {"voltPoint", 4}}), line);

    std::vector<std::uint8_t> bad(line.begin(), line.end());
    bad[1] = 0xFB;
    EXPECT_FALSE(protocol::fromLine(bad));
    bad.assign(line.begin(), line.end() - 1);
    EXPECT_FALSE(protocol::fromLine(bad));
}

TEST(HexBytes, formatAsTwoUpperCaseDigits) {
    EXPECT_EQ(protocol::hexByte(0x00), "00");
    EXPECT_EQ(protocol::hexByte(0x0A), "0A");
    EXPECT_EQ(protocol::hexByte(0xFF), "FF");
    const std::vector<std::uint8_t> bytes = {0x7E, 0x5F, 0x02, 0xab};
    EXPECT_EQ(protocol::hexOf(bytes), "7E5F02AB");
    EXPECT_EQ(protocol::hexOf(std::vector<std::uint8_t>{}), "");
    std::string s = "x";
    protocol::appendHex(s, 0xC3);
    EXPECT_EQ(s, "xC3");
}

TEST(HexBytes, parseEitherCaseAndNothingElse) {
    // The characters on either side of each digit range are the likely slips.
    const std::pair<char, int> digits[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15},  {'a', 10},
                                           {'f', 15}, {'/', -1}, {':', -1}, {'@', -1},  {'G', -1},
                                           {'`', -1}, {'g', -1}, {' ', -1}, {'\0', -1}, {'\xFA', -1}};
    for (auto [c, v] : digits) EXPECT_EQ(protocol::hexDigitValue(c), v) << int(c);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(protocol::parseHexByte(protocol::hexByte(static_cast<std::uint8_t>(b))), b);
    EXPECT_EQ(protocol::parseHexByte("7e"), 0x7E);
    EXPECT_FALSE(protocol::parseHexByte("7"));
    EXPECT_FALSE(protocol::parseHexByte("7E5"));
    EXPECT_FALSE(protocol::parseHexByte("G0"));
    EXPECT_FALSE(protocol::parseHexByte("0x"));
}

}  // namespace
