// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated meter, in one of three profiles. The supply (the default): set1
// volts (tenths) limited to set2 amperes (tenths) into a load that drifts
// slowly. The discharge: a battery on the meter under a constant current of
// set2 amperes, its voltage falling until it reaches the cut-off of set1 volts,
// where the output switches off. Readings move in steps of 100 ms of the
// caller's time, so a seed and a span of time give the same readings whatever
// the frame rate. The busy one is a load for the program rather than a meter:
// every figure on the face (voltage, current, power, the fourth figure,
// temperature, the counts, the clock) changes from each frame to the next,
// and only frames move it, so a seed and a number of frames give the same
// readings.
//
// The one key: a click steps the field being edited through the codes the
// meter knows, a long press leaves editing, a double click switches the
// output on or off.
#include <cstdint>

#include "battery.h"
#include "key_command_parser.h"
#include "meter_face.h"
#include "meter_readings.h"
#include "random_source.h"

namespace pm48::sim {

// The field being edited, in the order a click steps through them; 0 is none.
inline constexpr int kSelectionCycle[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 18, 22};

int nextSelection(int code);

enum class Profile { Supply, Discharge, Busy };

class MeterModel {
public:
    explicit MeterModel(std::uint32_t seed, Profile profile = Profile::Supply);

    // Moves the readings on by this much time (not the busy profile's).
    void advance(std::int64_t ms);
    // A frame is about to be sent: the busy profile's readings move on.
    void nextFrame();
    void press(KeyCommand command);

    const MeterReadings& readings() const { return r_; }

    static constexpr int kStepMs = 100;

private:
    void step();
    void stepSupply();
    void stepDischarge();
    void stepBusy();

    Profile profile_;
    RandomSource random_;
    Battery battery_;
    MeterReadings r_;
    double loadOhms_ = 8.0;
    std::int64_t pendingMs_ = 0;
    std::int64_t runMs_ = 0;
};

}  // namespace pm48::sim
