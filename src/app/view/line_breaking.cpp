// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/line_breaking.h"

namespace pm48::app {

namespace {

bool isAscii(QChar c) { return c.unicode() < 0x80; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The next piece that stays whole: a run of blanks, an ASCII word, or one
// other character (with its low surrogate).
qsizetype unitEnd(QStringView text, qsizetype i) {
    qsizetype n = text.size();
    if (isBlank(text[i])) {
        while (i < n && isBlank(text[i])) ++i;
        return i;
    }
    if (isAscii(text[i])) {
        while (i < n && isAscii(text[i]) && !isBlank(text[i]) && text[i] != u'\n' && text[i] != u'\r') ++i;
        return i;
    }
    return i + (text[i].isHighSurrogate() && i + 1 < n ? 2 : 1);
}

}  // namespace

std::vector<TextLine> breakLines(QStringView text, double width, const std::function<double(QStringView)>& advance) {
    std::vector<TextLine> lines;
    TextLine line;
    double used = 0;
    auto endLine = [&](qsizetype next) {
        lines.push_back(line);
        line = TextLine{next, 0};
        used = 0;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            qsizetype next = i + (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1);
            endLine(next);
            i = next;
            continue;
        }
        qsizetype end = unitEnd(text, i);
        QStringView unit = text.mid(i, end - i);
        double w = advance(unit);
        if (isBlank(text[i]) || used + w <= width) {
            // Blanks hang past the edge rather than start a line.
        } else if (line.length > 0 && w <= width) {
            endLine(i);
        } else {
            // A word wider than the label: as much of it as fits, at least one character.
            if (line.length > 0) endLine(i);
            qsizetype cut = i + 1;
            while (cut < end && advance(text.mid(i, cut + 1 - i)) <= width) ++cut;
            if (cut < end) {
                line.length = cut - i;
                endLine(cut);
                i = cut;
                continue;
            }
        }
        line.length += end - i;
        used += w;
        i = end;
    }
    if (line.length > 0) lines.push_back(line);
    return lines;
}

double songAdvance(QStringView text, double emPixels) {
    double em = 0;
    for (QChar c : text) {
        if (c.isLowSurrogate()) continue;
        em += isAscii(c) ? 0.5 : 1.0;
    }
    return em * emPixels;
}

}  // namespace pm48::app
