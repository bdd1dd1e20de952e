// SPDX-License-Identifier: GPL-3.0-or-later
#include "core_fuzz_seeds.h"

#include <map>

#include "core_fuzz_body.h"
#include "protocol/frame.h"

namespace pm48::fuzz {

namespace {

// Frame bytes 1 to 49 of a frame with these fields.
std::vector<std::uint8_t> body(const protocol::FieldValues& fields) {
    protocol::LineFrame f = protocol::buildLine(fields);
    return {f.begin() + 2, f.begin() + 51};
}

std::vector<std::uint8_t> line(const protocol::FieldValues& fields) {
    protocol::LineFrame f = protocol::buildLine(fields);
    return {f.begin(), f.end()};
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

protocol::FieldValues reading(int i) {
    return {{"volt", 1200 + i}, {"voltPoint", 3},  {"amp", 500 + i},    {"ampPoint", 1},    {"ampPrefix", 1},
            {"watt", 600 + i},  {"wattPoint", 3},  {"fourth", 761 + i}, {"fourthPoint", 1}, {"fourthBlink", i % 2},
            {"temp", 252 - i},  {"ah", 9296 + i},  {"ahPoint", 2},      {"wh", 29412 + i},  {"whPoint", 3},
            {"time", 59 + i},   {"colonBlink", 1}, {"onOff", i % 2},    {"mode", 1},        {"set1", 123},
            {"set2", 5},        {"select", i % 23}};
}

const std::vector<PortKind> kOneFree = {PortKind::Free};

}  // namespace

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seedInputs() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;

    // The search opens COM1 after 2 s; frames with changing readings follow,
    // then the line goes quiet until the watchdog gives up.
    seeds.emplace_back("valid_frame_stream.bin", InputWriter(kOneFree)
                                                     .wait(2000)
                                                     .rx(concat({line(reading(0)), line(reading(1)), line(reading(2))}))
                                                     .wait(500)
                                                     .frames({body(reading(3)), body(reading(7)), body(reading(10))})
                                                     .wait(1000)
                                                     .frames({body(reading(14)), body(reading(18))})
                                                     .wait(4000)
                                                     .data());

    // One frame in pieces of 7 and of 1 byte, and one cut across two events
    // after a header alone.
    std::vector<std::uint8_t> f = line(reading(4));
    seeds.emplace_back("split_frames.bin", InputWriter(kOneFree)
                                               .wait(2000)
                                               .frames({body(reading(1))}, 7)
                                               .frames({body(reading(2)), body(reading(22))}, 1)
                                               .rx({f.begin(), f.begin() + 2})
                                               .rx({f.begin() + 2, f.begin() + 30})
                                               .rx({f.begin() + 30, f.end()})
                                               .data());

    // Noise: half headers, a frame with a wrong check, FA FC inside a frame,
    // other notifications, bytes from a port that is not open.
    std::vector<std::uint8_t> wrong = line(reading(5));
    wrong[51] ^= 0x5A;
    std::vector<std::uint8_t> inner = line({{"volt", 0xFAFC}, {"temp", -100}});
    seeds.emplace_back("garbage.bin", InputWriter({PortKind::Free, PortKind::Free})
                                          .wait(2000)
                                          .rx({0xFA, 0x00, 0xFC, 0xFA, 0xFA, 0x01, 0xFC, 0xFF, 0x00, 0x7E})
                                          .rx(wrong)
                                          .rx(concat({inner, {0xFA}}))
                                          .rx({0xFC, 0x12, 0x34})
                                          .op(Op::Notify)
                                          .u16(3)
                                          .op(Op::Notify)
                                          .u16(2)
                                          .rxPort(1, line(reading(6)))
                                          .wait(3001)
                                          .data());

    // An ampere-hour count of 64252 (00 00 FA FC at frame bytes 25 to 28), the
    // line joined at that inner pair: the failed collection is hunted over
    // again and the frames behind it are taken.
    protocol::FieldValues counted = reading(8);
    counted["ah"] = 64252;
    std::vector<std::uint8_t> joined = line(counted);
    counted["volt"] = 1300;
    seeds.emplace_back("false_header_inside.bin", InputWriter(kOneFree)
                                                      .wait(2000)
                                                      .rx({joined.begin() + 26, joined.end()})
                                                      .rx(concat({line(counted), line(counted)}))
                                                      .frames({body(counted)}, 1)
                                                      .data());

    // The key's gestures, periodic transmit in hex and text (its interval in
    // decimal and in &H hex), a refused write.
    seeds.emplace_back("key_and_terminal.bin", InputWriter(kOneFree)
                                                   .wait(2000)
                                                   .frames({body(reading(0))})
                                                   .op(Op::Press)
                                                   .wait(100)
                                                   .op(Op::Release)
                                                   .op(Op::Click)
                                                   .wait(201)
                                                   .op(Op::Press)
                                                   .op(Op::Release)
                                                   .op(Op::Click)
                                                   .op(Op::Press)
                                                   .op(Op::Release)
                                                   .op(Op::DblClick)
                                                   .op(Op::Press)
                                                   .wait(2001)
                                                   .op(Op::Release)
                                                   .op(Op::Click)
                                                   .wait(300)
                                                   .text(Op::IntervalText, "50")
                                                   .text(Op::SendText, "7E 5F 02 zz")
                                                   .op(Op::Check)
                                                   .byte(0)
                                                   .op(Op::Send)
                                                   .wait(260)
                                                   .text(Op::IntervalText, "&H64")
                                                   .op(Op::Send)
                                                   .wait(250)
                                                   .op(Op::Check)
                                                   .byte(1)
                                                   .text(Op::SendText, "hello")
                                                   .op(Op::RefuseWrites)
                                                   .byte(1)
                                                   .wait(120)
                                                   .op(Op::RefuseWrites)
                                                   .byte(0)
                                                   .wait(120)
                                                   .op(Op::Button)
                                                   .byte(0)
                                                   .op(Op::Check)
                                                   .byte(0)
                                                   .data());

    // Busy, denied and absent ports beside free ones; the open device is
    // unplugged and comes back; the window is pushed about; a dump.
    seeds.emplace_back("ports_and_window.bin",
                       InputWriter({PortKind::Busy, PortKind::Denied, PortKind::Free, PortKind::Absent, PortKind::Free})
                           .op(Op::Buffer)
                           .byte(2)
                           .byte(3)
                           .bytes({0xFA, 0xFC, 0x01})
                           .wait(2000)
                           .wait(2000)
                           .wait(2000)
                           .frames({body(reading(9))})
                           .op(Op::Unplug)
                           .byte(2)
                           .wait(2000)
                           .op(Op::Plug)
                           .byte(2)
                           .wait(2000)
                           .frames({body(reading(11))})
                           .op(Op::Window)
                           .byte(0)
                           .op(Op::Window)
                           .byte(1)
                           .op(Op::Window)
                           .byte(3)
                           .u16(4000)
                           .u16(3000)
                           .op(Op::Window)
                           .byte(2)
                           .op(Op::Button)
                           .byte(6)
                           .op(Op::Button)
                           .byte(5)
                           .op(Op::Dump)
                           .data());

    // pm48-replay's dump of a text box holding bytes that are not UTF-8
    // throws out of the program (reported; the fuzz body lets exactly this
    // failure pass until it is fixed).
    seeds.emplace_back("crash-dump-of-text-not-utf8.bin",
                       InputWriter(kOneFree).text(Op::SendText, "\xFF\xFE").op(Op::Dump).data());
    return seeds;
}

}  // namespace pm48::fuzz
