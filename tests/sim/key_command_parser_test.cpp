// SPDX-License-Identifier: GPL-3.0-or-later
// The key commands picked out of what the meter receives: whole, split over
// reads, and among other bytes.
#include <gtest/gtest.h>

#include "key_command_parser.h"

namespace pm48::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Commands = std::vector<KeyCommand>;
constexpr auto C = KeyCommand::Click;
constexpr auto D = KeyCommand::DoubleClick;
constexpr auto L = KeyCommand::LongPress;

// Each element of reads goes to the parser in a call of its own, so a case can place the boundary
// between reads anywhere inside a command.
struct ParseCase {
    const char* what;
    std::vector<Bytes> reads;
    Commands expected;
};

TEST(KeyCommandParser, FindsEveryWholeCommandAndNothingElse) {
    const ParseCase cases[] = {
        {"click", {{0x7E, 0x5F, 0x02}}, {C}},
        {"double click", {{0x7E, 0x5F, 0x03}}, {D}},
        {"long press", {{0x7E, 0x5F, 0x04}}, {L}},
        {"three in one read", {{0x7E, 0x5F, 0x02, 0x7E, 0x5F, 0x03, 0x7E, 0x5F, 0x04}}, {C, D, L}},
        {"split after each byte", {{0x7E}, {0x5F}, {0x02}}, {C}},
        {"split after the first two", {{0x00, 0x7E, 0x5F}, {0x04, 0xFF}}, {L}},
        {"garbage around", {{0x13, 0x37, 0x7E, 0x5F, 0x02, 0x5F, 0x02, 0xAA}}, {C}},
        {"doubled 7E still starts one", {{0x7E, 0x7E, 0x5F, 0x03}}, {D}},
        {"a broken command then a whole one", {{0x7E, 0x5F, 0x7E, 0x5F, 0x02}}, {C}},
        {"unknown code", {{0x7E, 0x5F, 0x05, 0x7E, 0x5F, 0x01, 0x7E, 0x5F, 0x00}}, {}},
        {"wrong second byte", {{0x7E, 0x5E, 0x02}}, {}},
        {"the text-mode form of a click", {{0x37, 0x45, 0x20, 0x35, 0x46, 0x20, 0x30, 0x32}}, {}},
        {"nothing", {{}}, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One parser lasts for all the reads of a case, because it must remember a command begun
        // in an earlier read. A new one for the next case keeps leftover bytes from completing a
        // command there.
        KeyCommandParser parser;
        Commands got;
        // Commands are gathered over all the reads, so a case checks their order and number but
        // not which read completed them.
        for (const Bytes& r : c.reads)
            for (KeyCommand k : parser.feed(r)) got.push_back(k);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(KeyCommandParser, CountsTheBytesItIgnores) {
    KeyCommandParser parser;
    // Eight bytes go in and three of them form the click, which leaves five. A start with an
    // unknown third byte counts in full, not just its last byte.
    parser.feed(Bytes{0x01, 0x7E, 0x5F, 0x02, 0x7E, 0x5F, 0x09, 0x02});
    EXPECT_EQ(parser.ignoredBytes(), 5u);  // 01, then 7E 5F 09, then 02
}

// The 256 values run three times over, so the step from FF back to 00 is covered as well. The
// click at the end shows that the parser still finds a command after 768 bytes without one.
TEST(KeyCommandParser, SurvivesEveryByteValue) {
    KeyCommandParser parser;
    Bytes all;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(parser.feed(all).empty());  // 7E is followed by 7F, never 5F
    EXPECT_EQ(parser.feed(Bytes{0x7E, 0x5F, 0x02}), Commands{C});
}

}  // namespace
}  // namespace pm48::sim
