// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts the window was designed with, on a system that has none of them:
// "宋体" and "微软雅黑" stand for installed CJK fonts, and each design font
// keeps its own line spacing and baseline, so text sits in a label where the
// design put it even though the stand-in font is taller.
#include <QColor>
#include <QFont>
#include <cstdint>

#include "shell/controls.h"

namespace pm48::app {

// Maps the design fonts onto the installed ones (QFont::insertSubstitution).
void installFontSubstitutions();

// The font of a control; an empty family is the window's default font. Its
// family is the installed font's that stands in for the design's.
QFont designFont(const DesignFont& design, bool underline = false);
// The window's default font, used where the design names none.
QFont defaultDesignFont();

// A design font's line, as fractions of its em.
struct LineMetrics {
    double ascent;      // line top to baseline
    double lineHeight;  // line top to the next line's top
};
LineMetrics designLineMetrics(const QFont& font);
// 宋体 (or its stand-in) gives every ASCII character half an em and every
// other one a whole em.
bool isSongFamily(const QFont& font);

// &H00BBGGRR& as the design writes colours.
QColor fromDesignColour(std::uint32_t bgr);

}  // namespace pm48::app
