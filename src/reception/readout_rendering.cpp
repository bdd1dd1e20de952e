// SPDX-License-Identifier: GPL-3.0-or-later
#include "reception/readout_rendering.h"

#include <algorithm>

#include "protocol/frame.h"
#include "protocol/frame_rules.h"

namespace pm48 {

using protocol::read;
namespace fld = protocol::field;

std::string paddedText(std::int32_t value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

bool placePoint(const std::string& t, int width, int c, const std::string& point, std::string& out) {
    const std::optional<int> after = protocol::digitsAfterPoint(c, width);
    if (!after) return false;
    if (*after == 0) {
        out = t;
        return true;
    }
    // A text longer than the width keeps its first c and last width - c characters.
    out = t.substr(0, static_cast<std::size_t>(c)) + point + t.substr(t.size() - static_cast<std::size_t>(*after));
    return true;
}

bool temperatureText(std::int16_t v, std::string& out) {
    const std::string degrees = "℃";
    if (v < 0) {
        int whole = -(v / 10), tenth = -(v % 10);
        out = "-" + std::to_string(whole) + (tenth ? "." + std::to_string(tenth) : std::string()) + degrees;
        return true;
    }
    std::string s = std::to_string(v);
    switch (s.size()) {
    case 1:
        out = "00." + s + degrees;
        return true;
    case 2:
        out = "0" + s.substr(0, 1) + "." + s.substr(1) + degrees;
        return true;
    case 3:
        out = s.substr(0, 2) + "." + s.substr(2) + degrees;
        return true;
    case 4:
        out = s.substr(0, 3) + "." + s.substr(3) + degrees;
        return true;
    default:
        return false;
    }
}

namespace {
void figure(Label& l, std::int32_t value, int c, int width, const std::string& point, const char* suffix = "") {
    std::string caption;
    if (placePoint(paddedText(value, width), width, c, point, caption)) l.setCaption(caption + suffix);
}
}  // namespace

void ReadoutRendering::render() {
    const protocol::FrameBody f = form_.state.frameHex.body();
    const bool same = drawn_ && std::equal(f.begin(), f.begin() + 46, drawn_->begin());
    if (!same) {
        captions(f);
        drawn_ = f;
    }
    // Prefixes, the point's blink and the colon's blink run every time: the
    // blink timers and the watchdog change them between frames.
    if (const auto milli = protocol::milliShown(read(f, fld::ampPrefix))) form_.Label25.setVisible(*milli);
    if (const auto kilo = protocol::kiloShown(read(f, fld::wattPrefix))) form_.Label26.setVisible(*kilo);
    fourthFigure();
    if (read(f, fld::colonBlink) == 1) {
        form_.Timer4.enable();
    } else {
        form_.Timer4.disable();
        form_.Label27.show();
    }
}

void ReadoutRendering::captions(const protocol::FrameBody& f) {
    using protocol::kCountWidth, protocol::kFigureWidth;
    figure(form_.Label8, read(f, fld::volt), read(f, fld::voltPoint), kFigureWidth, ".");
    figure(form_.Label10, read(f, fld::amp), read(f, fld::ampPoint), kFigureWidth, ".");
    figure(form_.Label12, read(f, fld::watt), read(f, fld::wattPoint), kFigureWidth, ".");
    std::string caption;
    if (temperatureText(read(f, fld::temp), caption)) form_.Label17.setCaption(caption);
    figure(form_.Label18, read(f, fld::ah), read(f, fld::ahPoint), kCountWidth, ".", "AH");
    figure(form_.Label19, read(f, fld::wh), read(f, fld::whPoint), kCountWidth, ".", "WH");

    const protocol::ClockParts clock = protocol::clockParts(read(f, fld::time));
    form_.Label20.setCaption(protocol::clockPartText(clock.sixties));
    form_.Label28.setCaption(protocol::clockPartText(clock.rest));

    form_.Label21.setCaption(read(f, fld::onOff) != 0 ? "ON" : "OF");
    form_.Label22.setCaption(read(f, fld::mode) != 0 ? "C.CU" : "C.VO");
    settingDigits(read(f, fld::set1), form_.Label32, form_.Label23, form_.Label29, form_.Label30, form_.Label31);
    settingDigits(read(f, fld::set2), form_.Label24, form_.Label33, form_.Label34, form_.Label35, form_.Label36);
}

void ReadoutRendering::fourthFigure() {
    const protocol::FrameBody f = form_.state.frameHex.body();
    const std::int32_t value = read(f, fld::fourth);
    const std::int32_t c = read(f, fld::fourthPoint);
    const std::int32_t blink = read(f, fld::fourthBlink);
    // A steady point: Timer3 may have stopped on its blank phase, so put the
    // point back as it stops. A blinking one is drawn as Timer3 last left it.
    if (blink == 1) {
        form_.Timer3.disable();
        form_.state.pointGlyph = ".";
    } else if (blink == 0) {
        form_.Timer3.enable();
    }
    std::string caption = form_.Label14.caption();
    placePoint(paddedText(value, protocol::kFigureWidth), protocol::kFigureWidth, c, form_.state.pointGlyph, caption);
    // The meter shows this figure without its leading zeros but the last one:
    // a zero goes only while another follows it, so 000.5 becomes 0.5 and 0005
    // becomes 05. It works on the caption as it stands, so a point position
    // that left the caption unchanged still has it stripped.
    for (int i = 0; i < 3; ++i)
        if (caption.compare(0, 2, "00") == 0) caption.erase(0, 1);
    form_.Label14.setCaption(caption);
}

void ReadoutRendering::settingDigits(std::int16_t v, Label& lead, Label& tens, Label& ones, Label& point,
                                     Label& tenths) {
    std::string s = std::to_string(v);
    auto ch = [&s](std::size_t i) { return s.substr(i, 1); };
    switch (s.size()) {
    case 1:
        lead.setCaption("");
        tens.setCaption("0");
        ones.setCaption("0");
        tenths.setCaption(ch(0));
        break;
    case 2:
        lead.setCaption("");
        tens.setCaption("0");
        ones.setCaption(ch(0));
        tenths.setCaption(ch(1));
        break;
    case 3:
        lead.setCaption("");
        tens.setCaption(ch(0));
        ones.setCaption(ch(1));
        tenths.setCaption(ch(2));
        break;
    case 4:
        lead.setCaption(ch(0));
        tens.setCaption(ch(1));
        ones.setCaption(ch(2));
        tenths.setCaption(ch(3));
        break;
    default:
        return;
    }
    point.setCaption(".");
}

}  // namespace pm48
