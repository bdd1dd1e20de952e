// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns frame bytes 1 to 46 into the captions of the meter view: the four big
// figures with their points and prefixes, temperature, the two counts, the
// clock, on/off, mode and the two settings spelled digit by digit.
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/frame.h"
#include "shell/form1.h"

namespace pm48 {

class ReadoutRendering {
public:
    explicit ReadoutRendering(Form1& form) : form_(form) {}
    // Every step, on the frame buffer as it is.
    void render();
    // The fourth figure alone: also Command2's Click.
    void fourthFigure();

private:
    // The captions that depend on frame bytes 1 to 46 alone.
    void captions(const protocol::FrameBody& f);
    void settingDigits(std::int16_t v, Label& lead, Label& tens, Label& ones, Label& point, Label& tenths);
    Form1& form_;
    // The frame bytes the captions were last drawn from: the meter repeats its
    // frame, and a receive event that brings no new frame redraws the same one.
    std::optional<protocol::FrameBody> drawn_;
};

// The value's decimal text with zeros in front up to width characters.
std::string paddedText(std::int32_t value, int width);
// Caption from a padded text: c digits, the point, the rest; false when c is
// outside 1 to width (the caption then stays as it was).
bool placePoint(const std::string& padded, int width, int c, const std::string& point, std::string& out);
// Tenths of a degree as the temperature caption; false to leave it unchanged.
bool temperatureText(std::int16_t tenths, std::string& out);

}  // namespace pm48
