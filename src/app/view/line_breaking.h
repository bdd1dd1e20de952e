// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the window's labels break a caption into lines: at a blank (the blank
// stays at the end of its line), before or after any character that is not
// ASCII (Chinese text breaks between any two characters), at a line break,
// and inside a word only when the word alone is wider than the label.
#include <QStringView>
#include <functional>
#include <vector>

namespace pm48::app {

struct TextLine {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// advance: the width of a piece of the text, in the unit of width.
std::vector<TextLine> breakLines(QStringView text, double width, const std::function<double(QStringView)>& advance);

// The width of text in 宋体 of this em size: every ASCII character takes half
// an em, every other character a whole one.
double songAdvance(QStringView text, double emPixels);

}  // namespace pm48::app
