// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A battery of three lithium-ion cells in series, for the discharge profile:
// its voltage under a current as charge is taken out. The curve has the
// usual shape: a quick drop from 12.6 V, a long gently sloping middle, and a
// knee near the end that falls fast; the internal resistance lowers the
// voltage under load, and it recovers when the current stops.
namespace pm48::sim {

class Battery {
public:
    static constexpr int kCells = 3;
    static constexpr double kCellOhms = 0.05;

    explicit Battery(double capacityAh = 2.0) : capacityAh_(capacityAh) {}

    // Takes out amps for the given hours.
    void discharge(double amps, double hours) { takenAh_ += amps * hours; }
    // The terminal voltage while amps flow.
    double volts(double amps) const;
    double stateOfCharge() const;

private:
    double capacityAh_;
    double takenAh_ = 0;
};

}  // namespace pm48::sim
