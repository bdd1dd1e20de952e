// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole simulated meter, free of I/O: the caller hands in the bytes it
// read and the time, and takes back the bytes to write now and the time to
// wake up next. pm48-sim drives it from the monotonic clock, the tests from a
// counter.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "frame_clock.h"
#include "key_command_parser.h"
#include "line_shaper.h"
#include "meter_model.h"

namespace pm48::sim {

struct SimOptions {
    int rate = 5;  // frames a second
    Profile profile = Profile::Supply;
    double speed = 1;  // the meter's time runs this much faster than the caller's
    LineNoise line;
    std::uint32_t seed = 1;
};

struct SentFrame {
    std::int64_t atUs = 0;
    std::int64_t number = 0;      // 1 for the first frame
    protocol::LineFrame bytes{};  // as built, before any noise
    protocol::FieldValues values;
    std::map<std::string, std::string> shown;
    int strayBytes = 0;
    bool badCheck = false;
};

struct TakenCommand {
    std::int64_t atUs = 0;
    KeyCommand command = KeyCommand::Click;
    int select = 0;  // after the command
    bool on = true;
};

class Simulator {
public:
    Simulator(const SimOptions& options, std::int64_t startUs);

    // Bytes the meter received at nowUs.
    void receive(std::span<const std::uint8_t> bytes, std::int64_t nowUs);
    // Everything due by nowUs, one entry per write, in order.
    std::vector<std::vector<std::uint8_t>> writesDue(std::int64_t nowUs);
    // When writesDue next has something.
    std::int64_t nextWakeUs() const;

    const MeterModel& model() const { return model_; }
    std::uint64_t ignoredBytes() const { return parser_.ignoredBytes(); }

    std::function<void(const SentFrame&)> onFrame;
    std::function<void(const TakenCommand&)> onCommand;

private:
    void catchUp(std::int64_t nowUs);

    MeterModel model_;
    KeyCommandParser parser_;
    FrameClock clock_;
    LineShaper shaper_;
    RandomSource lineRandom_;
    std::deque<TimedWrite> pending_;
    double speed_;
    double carryMs_ = 0;  // the part of a millisecond not yet given to the model
    std::int64_t modelUs_;
    std::int64_t framesSent_ = 0;
};

}  // namespace pm48::sim
