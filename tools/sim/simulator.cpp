// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulator.h"

#include <algorithm>

namespace pm48::sim {

Simulator::Simulator(const SimOptions& options, std::int64_t startUs)
    : model_(options.seed, options.profile),
      clock_(options.rate, startUs),
      shaper_(options.line, options.rate),
      // Its own stream, so noise on the line leaves the readings as they are.
      lineRandom_(options.seed ^ 0x9E3779B9u),
      speed_(options.speed),
      modelUs_(startUs) {}

// Only whole milliseconds are used up, and both remainders are kept so that no time is lost. With
// speed 1.5 and 3700 us gone by, ms is 3 and scaled 4.5: the model advances 4, carryMs_ keeps 0.5,
// and modelUs_ moves 3000, leaving 700 us for the next call. A time that has not moved on changes
// nothing.
void Simulator::catchUp(std::int64_t nowUs) {
    const std::int64_t ms = (nowUs - modelUs_) / 1000;
    if (ms <= 0) return;
    const double scaled = static_cast<double>(ms) * speed_ + carryMs_;
    const auto whole = static_cast<std::int64_t>(scaled);
    carryMs_ = scaled - static_cast<double>(whole);
    model_.advance(whole);
    modelUs_ += ms * 1000;
}

// The model is brought up to nowUs first, so a key acts on the readings of that moment.
void Simulator::receive(std::span<const std::uint8_t> bytes, std::int64_t nowUs) {
    catchUp(nowUs);
    for (const KeyCommand c : parser_.feed(bytes)) {
        model_.press(c);
        if (onCommand) onCommand({nowUs, c, model_.readings().select, model_.readings().on});
    }
}

std::vector<std::vector<std::uint8_t>> Simulator::writesDue(std::int64_t nowUs) {
    if (clock_.take(nowUs)) {
        catchUp(nowUs);
        model_.nextFrame();
        SentFrame f;
        f.atUs = nowUs;
        f.number = ++framesSent_;
        f.values = frameValuesOf(model_.readings());
        f.shown = shownTextsOf(model_.readings());
        f.bytes = protocol::buildLine(f.values);
        ShapedFrame shaped = shaper_.shape(f.bytes, nowUs, lineRandom_);
        f.strayBytes = shaped.strayBytes;
        f.badCheck = shaped.badCheck;
        // Writes may be due later than nowUs, so they queue behind those of earlier frames;
        // onFrame runs before the caller gets any of them.
        for (TimedWrite& w : shaped.writes) pending_.push_back(std::move(w));
        if (onFrame) onFrame(f);
    }
    std::vector<std::vector<std::uint8_t>> due;
    // Only the front is tested, so a write that is not yet due holds back all behind it and byte
    // order is kept.
    while (!pending_.empty() && pending_.front().atUs <= nowUs) {
        due.push_back(std::move(pending_.front().bytes));
        pending_.pop_front();
    }
    return due;
}

std::int64_t Simulator::nextWakeUs() const {
    const std::int64_t frame = clock_.nextDueUs();
    return pending_.empty() ? frame : std::min(frame, pending_.front().atUs);
}

}  // namespace pm48::sim
