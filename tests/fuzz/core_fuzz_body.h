// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fuzz input drives one window over simulated ports: the input is read as
// a stream of events (bytes from a port, other notifications, time, key
// gestures, check boxes, the terminal's texts and buttons, unplugging, the
// window's size), and after every event the window's invariants are checked;
// a broken one aborts. The libFuzzer target and the ctest smoke run share it.
//
// Input layout: two bytes of port set-up (big-endian: bits 2i and 2i+1 give
// port i+1 free, busy, denied or absent; bits 12 to 15 the number of ports,
// 1 to 6), then events, each an opcode byte (taken modulo the number of
// opcodes) and its operands. A length of received bytes is one byte below
// 192 (taken modulo 64) or 0xC0 and above followed by a u16 (modulo 4097). A
// stream that runs out reads as zeros.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pm48::fuzz {

enum class Op : std::uint8_t {
    RxOpen,  // length, bytes: to the open port
    RxPort,  // port index, length, bytes: to that port, open or not
    Frames,  // count-1 (mod 4), piece size (0: whole), per frame 49 bytes and a flag byte
    Notify,  // u16 CommEvent code
    Wait,    // a byte: below 160 one of the timers' edges, else u16 ms (mod 10001)
    Press,
    Release,
    Click,
    DblClick,
    Check,         // which box (mod 3): its value is turned over
    SendText,      // length byte, text for txtSend
    IntervalText,  // length byte (mod 33), text for txtInterval
    Send,          // cmdSend's Click
    Button,        // which button (mod the list)
    Unplug,        // port index
    Plug,          // port index
    Window,        // kind (mod 4): maximize, minimize, restore, size with two u16
    Buffer,        // port index, length byte, bytes left in the device before an open
    Dump,          // the whole state as JSON (the first one of an input only)
    RefuseWrites,  // a byte: odd refuses the port's writes from now on, even accepts them
    Count
};

constexpr int kMaxPorts = 6;
enum class PortKind : std::uint8_t { Free, Busy, Denied, Absent };

// Runs one input; aborts (after a line on stderr) when an invariant breaks.
void runInput(const std::uint8_t* data, std::size_t size);

// What runInput is running, printed with a broken invariant (the smoke run
// names the seed file or the pseudo-random input here).
void setInputLabel(std::string label);

// Writes inputs in the layout above: the seeds and the reproducers.
class InputWriter {
public:
    explicit InputWriter(const std::vector<PortKind>& ports);
    InputWriter& op(Op o);
    InputWriter& byte(std::uint8_t b);
    InputWriter& u16(std::uint16_t v);
    InputWriter& bytes(const std::vector<std::uint8_t>& b);
    // A length as the receive events read it, and the bytes.
    InputWriter& chunk(const std::vector<std::uint8_t>& b);
    InputWriter& rx(const std::vector<std::uint8_t>& b) { return op(Op::RxOpen).chunk(b); }
    InputWriter& rxPort(int index, const std::vector<std::uint8_t>& b) {
        return op(Op::RxPort).byte(static_cast<std::uint8_t>(index)).chunk(b);
    }
    // frameBytes: frame bytes 1 to 49 of each frame; the check is computed.
    InputWriter& frames(const std::vector<std::vector<std::uint8_t>>& frameBytes, std::uint8_t pieceSize = 0);
    InputWriter& wait(std::uint16_t ms) { return op(Op::Wait).byte(0xFF).u16(ms); }
    InputWriter& text(Op box, const std::string& t);
    const std::vector<std::uint8_t>& data() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

}  // namespace pm48::fuzz
