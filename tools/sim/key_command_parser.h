// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picks the program's key commands, 7E 5F 02 / 03 / 04, out of whatever the
// meter receives. A command may arrive split across reads and mixed with
// other bytes; everything that is not a whole command is ignored.
#include <cstdint>
#include <span>
#include <vector>

namespace pm48::sim {

enum class KeyCommand : std::uint8_t { Click = 0x02, DoubleClick = 0x03, LongPress = 0x04 };

const char* keyCommandName(KeyCommand command);

class KeyCommandParser {
public:
    // The commands completed by these bytes, in order.
    std::vector<KeyCommand> feed(std::span<const std::uint8_t> bytes);
    // Bytes that belonged to no command so far.
    std::uint64_t ignoredBytes() const { return ignored_; }

private:
    enum class State { Hunting, After7E, After5F };
    State state_ = State::Hunting;
    std::uint64_t ignored_ = 0;
};

}  // namespace pm48::sim
