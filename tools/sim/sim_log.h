// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --log: one JSON object a line for every frame sent and every key command
// taken, "t" in milliseconds since the start. The end-to-end tests compare
// the window with it.
#include <cstdint>
#include <ostream>

#include "simulator.h"

namespace pm48::sim {

class SimLog {
public:
    SimLog(std::ostream& out, std::int64_t startUs) : out_(out), startUs_(startUs) {}
    void frame(const SentFrame& f);
    void command(const TakenCommand& c);

private:
    std::ostream& out_;
    std::int64_t startUs_;
};

}  // namespace pm48::sim
