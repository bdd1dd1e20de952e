// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's one source of chance. The engine's output is fixed by the
// standard and below() maps it without a library distribution, so a seed
// gives the same run on every machine.
#include <cstdint>
#include <random>

namespace pm48::sim {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed) : engine_(seed) {}
    // 0 to n - 1; n > 0.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
    // lo to hi, both included.
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo + 1))); }
    // -1.0 to 1.0 in steps of 1/1000.
    double wobble() { return between(-1000, 1000) / 1000.0; }
    bool oneIn(std::uint32_t n) { return below(n) == 0; }

private:
    std::mt19937 engine_;
};

}  // namespace pm48::sim
