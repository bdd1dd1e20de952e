// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_command_parser.h"

namespace pm48::sim {

// Finds key commands with a three-state machine whose state outlives each feed call, so a command
// split across reads still completes. Bytes held as a possible start are counted as ignored only
// once the match fails.
const char* keyCommandName(KeyCommand command) {
    switch (command) {
    case KeyCommand::Click:
        return "click";
    case KeyCommand::DoubleClick:
        return "doubleClick";
    case KeyCommand::LongPress:
        return "longPress";
    }
    return "?";
}

std::vector<KeyCommand> KeyCommandParser::feed(std::span<const std::uint8_t> bytes) {
    std::vector<KeyCommand> commands;
    for (const std::uint8_t b : bytes) {
        switch (state_) {
        case State::Hunting:
            if (b == 0x7E)
                state_ = State::After7E;
            else
                ++ignored_;
            break;
        case State::After7E:
            if (b == 0x5F)
                state_ = State::After5F;
            else {
                // A 7E that turns out not to start a command may be followed by one that does.
                ++ignored_;
                // A second 7E leaves the state alone, so 7E 7E 5F 03 ignores one byte and gives
                // DoubleClick.
                if (b != 0x7E) {
                    ++ignored_;
                    state_ = State::Hunting;
                }
            }
            break;
        case State::After5F:
            if (b >= 0x02 && b <= 0x04) {
                commands.push_back(static_cast<KeyCommand>(b));
                state_ = State::Hunting;
            } else {
                // The held 7E and 5F are given up and b is judged afresh: 7E 5F 7E 5F 02 ignores
                // two bytes and still gives Click.
                ignored_ += 2;
                if (b == 0x7E)
                    state_ = State::After7E;
                else {
                    ++ignored_;
                    state_ = State::Hunting;
                }
            }
            break;
        }
    }
    return commands;
}

}  // namespace pm48::sim
