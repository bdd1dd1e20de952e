// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/face_layout.h"

#include <QRegion>
#include <cmath>

#include "app/view/design_font.h"
#include "app/view/line_breaking.h"

namespace pm48::app {

namespace {

// Places a caption's characters on device pixels and finds which pixels differ between two such
// layouts. styleOf() settles the font's measures once; layOutCaption() breaks the text into lines,
// walks a pen along them and takes each visible glyph from the previous layout or the atlas.
// changedPixels() compares two layouts index by index. Positions stay fractional until an edge is
// set, so rounding does not add up along a line.
int rounded(double v) { return static_cast<int>(std::lround(v)); }

// The characters of a piece, a surrogate pair as one.
std::vector<char32_t> charactersOf(QStringView piece) {
    std::vector<char32_t> out;
    out.reserve(static_cast<std::size_t>(piece.size()));
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece[i];
        // Half of a pair standing alone falls through and counts as one character.
        if (c.isHighSurrogate() && i + 1 < piece.size() && piece[i + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, piece[i + 1]));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
    return out;
}

// Must agree with songAdvance(): that one decides where lines break, this one where the glyphs go.
bool halfWidth(char32_t c) { return c < 0x80; }

struct Line {
    QStringView piece;  // of the caption's text
    double top = 0;     // logical pixels below the label's top
};

}  // namespace

QRect toDevice(const QRect& logical, double dpr) {
    if (logical.isEmpty()) return {};
    const int left = rounded(logical.left() * dpr), top = rounded(logical.top() * dpr);
    const int right = rounded((logical.left() + logical.width()) * dpr);
    const int bottom = rounded((logical.top() + logical.height()) * dpr);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect CaptionLayout::ink() const {
    QRect out;
    for (const LaidGlyph& g : glyphs) out |= g.ink();
    for (const QRect& u : underlines) out |= u;
    // A glyph or underline may reach past the label's edge, where nothing of it is shown.
    return out.intersected(clip);
}

CaptionStyle styleOf(const QFont& font, const QColor& colour, const QRect& rect, double dpi) {
    CaptionStyle s{font, colour, rect, dpi};
    s.cells = isSongFamily(font);
    // Points to logical pixels: 9 points at 96 dpi make an em of 12.
    s.em = font.pointSizeF() * dpi / 72.0;
    // A font without design metrics reports a line height of 0 and keeps CaptionStyle's default
    // ascent and spacing.
    if (const LineMetrics m = designLineMetrics(font); m.lineHeight > 0) {
        s.ascent = m.ascent;
        s.lineHeight = m.lineHeight;
    }
    return s;
}

CaptionLayout layOutCaption(const QString& text, const CaptionStyle& style, double dpr, FontFaces& faces,
                            GlyphAtlas& atlas, const CaptionLayout* previous) {
    CaptionLayout out;
    out.clip = toDevice(style.rect, dpr);
    out.colour = style.colour.rgba();
    FontFace* face = style.face ? style.face : faces.faceFor(style.font);
    // With no text or no face the layout has no glyphs, but its clip and colour are set. Here and
    // below, shown is left false, and changedPixels() counts such a layout as covering nothing.
    if (text.isEmpty() || !face) return out;
    const bool cells = style.cells;
    const double em = style.em;
    const double ascent = style.ascent, lineHeight = style.lineHeight;
    auto proportional = [&](QStringView s) {
        double w = 0;
        for (char32_t c : charactersOf(s)) w += face->outline(face->glyphFor(c)).advance;
        return w * em;
    };
    auto advance = [&](QStringView s) { return cells ? songAdvance(s, em) : proportional(s); };

    std::vector<Line> lines;
    auto addLine = [&](QStringView piece) {
        const double top = static_cast<double>(lines.size()) * lineHeight * em;
        // A line that starts inside the label stays and is cut by the clip. With 12-pixel lines in
        // a height of 20, those at 0 and 12 are kept and the one at 24 ends the layout.
        if (top >= style.rect.height()) return false;                         // below the label's edge
        while (piece.endsWith(u' ') || piece.endsWith(u'\t')) piece.chop(1);  // blanks that hang at the end
        lines.push_back({piece, top});
        return true;
    };
    // A caption that fits is one line, as breaking it would find (the readout's always do).
    if (!text.contains(u'\n') && !text.contains(u'\r') && advance(text) <= style.rect.width()) {
        addLine(text);
    } else {
        for (const TextLine& l : breakLines(text, style.rect.width(), advance))
            if (!addLine(QStringView(text).mid(l.start, l.length))) break;
    }

    const double deviceEm = em * dpr;
    const double left = style.rect.left() * dpr;
    for (const Line& line : lines) {
        // The line's box starts at a whole device pixel; the baseline lies where it falls.
        const double top = (style.rect.top() + line.top) * dpr;
        // The baseline is measured from the rounded origin and so carries the lost fraction: a top
        // of 12.5 gives origin 13, and the baseline comes out half a pixel less than the ascent.
        const int originY = rounded(top);
        const double baseline = top + ascent * deviceEm - originY;
        const int lineBottom = rounded(top + lineHeight * deviceEm);
        const std::vector<char32_t> chars = charactersOf(line.piece);
        out.glyphs.reserve(out.glyphs.size() + chars.size());
        double narrowing = 1;
        if (!cells) {
            const double natural = proportional(line.piece);
            if (natural > style.rect.width()) narrowing = style.rect.width() / natural;
        }
        double pen = 0;  // logical pixels from the label's left
        int lineLeft = rounded(left), lineRight = lineLeft;
        for (char32_t c : chars) {
            // In cells a character's width is its cell's: its glyph is looked up only when drawn anew.
            const unsigned glyph = cells ? 0 : face->glyphFor(c);
            const double width =
                cells ? (halfWidth(c) ? 0.5 : 1.0) * em : narrowing * face->outline(glyph).advance * em;
            // Both edges come from the unrounded pen, so one cell ends where the next begins.
            // Half-em cells of 7.5 device pixels from 0 have edges 0, 8, 15 and are 8 and 7 pixels
            // wide.
            const double start = left + pen * dpr, end = left + (pen + width) * dpr;
            pen += width;
            LaidGlyph g;
            g.cell =
                QRect(QPoint(rounded(start), originY), QPoint(rounded(end) - 1, lineBottom - 1)).intersected(out.clip);
            lineRight = rounded(end);
            GlyphPlace place;
            place.face = face;
            place.em = deviceEm;
            place.baseline = baseline;
            if (cells) {
                // The full width, not that of the clipped g.cell, so a glyph cut by the label's
                // edge is not squeezed.
                place.cell = rounded(end) - rounded(start);
                g.origin = QPoint(rounded(start), originY);
            } else {
                // A whole-pixel origin, the rest of the pen's place in the glyph.
                const int whole = static_cast<int>(std::floor(start));
                // Rounding down keeps this fraction from 0 up to 1, left of the label's origin
                // too: a start of 18.75 gives origin 18 and pen 0.75.
                place.pen = start - whole;
                place.narrowing = narrowing;
                g.origin = QPoint(whole, originY);
            }
            g.character = c;
            // A figure's cell that shows what it showed keeps its glyph, found without a look-up.
            const std::size_t k = out.glyphs.size();
            // Matched by index over the whole caption, which works because blanks take an entry
            // too.
            const LaidGlyph* was = previous && cells && k < previous->glyphs.size() ? &previous->glyphs[k] : nullptr;
            if (was && was->character == c && was->origin == g.origin && was->cell == g.cell)
                g.glyph = was->glyph;
            else if (c != U' ' && c != U'\t') {
                place.glyph = cells ? face->glyphFor(c) : glyph;
                // The layout keeps this address, so the atlas entry must stay in place while any
                // layout holds it.
                g.glyph = &atlas.glyph(place);
            }
            out.glyphs.push_back(g);
        }
        if (style.font.underline() && lineRight > lineLeft) {
            // At least one pixel, or a thin underline would round away at small sizes.
            const int thickness = std::max(1, rounded(face->underlineThickness() * deviceEm));
            const int y = rounded(originY + baseline + face->underlinePosition() * deviceEm - thickness / 2.0);
            out.underlines.push_back(QRect(lineLeft, y, lineRight - lineLeft, thickness).intersected(out.clip));
        }
    }
    return out;
}

QRegion changedPixels(const CaptionLayout& before, const CaptionLayout& after) {
    if (!before.shown && !after.shown) return {};
    // Any of these can alter pixels that no glyph comparison would show, so the ink of both
    // layouts is returned. Past this point the two share one clip.
    if (before.shown != after.shown || before.underlines != after.underlines || before.colour != after.colour ||
        before.clip != after.clip) {
        QRegion all;
        if (before.shown) all += before.ink();
        if (after.shown) all += after.ink();
        return all;
    }
    // How far each line's ink reaches up and down, in either layout.
    std::vector<std::pair<int, QRect>> lines;  // by the line's origin
    // Gathers both layouts, so a line's box covers the old ink to erase as well as the new ink to
    // draw.
    auto extend = [&](const LaidGlyph& g) {
        if (g.ink().isEmpty()) return;
        for (auto& [y, box] : lines)
            if (y == g.origin.y()) {
                box |= g.ink();
                return;
            }
        lines.emplace_back(g.origin.y(), g.ink());
    };
    for (const LaidGlyph& g : before.glyphs) extend(g);
    for (const LaidGlyph& g : after.glyphs) extend(g);
    std::vector<QRect> runs;
    std::size_t lastChanged = 0;
    const std::size_t n = std::max(before.glyphs.size(), after.glyphs.size());
    for (std::size_t i = 0; i < n; ++i) {
        const LaidGlyph* a = i < before.glyphs.size() ? &before.glyphs[i] : nullptr;
        const LaidGlyph* b = i < after.glyphs.size() ? &after.glyphs[i] : nullptr;
        // Glyphs are compared by address, which is enough as equal places share an atlas entry or
        // a kept pointer.
        if (a && b && a->glyph == b->glyph && a->origin == b->origin) continue;
        QRect r = (a ? a->ink() : QRect()) | (b ? b->ink() : QRect());
        if (r.isEmpty()) continue;
        const int y = (b ? b : a)->origin.y();
        for (const auto& [origin, box] : lines)
            if (origin == y) {
                r.setTop(box.top());
                r.setBottom(box.bottom());
            }
        r &= before.clip;
        // Joins only direct neighbours of equal height. From "11.99" to "12.00" indices 1, 3 and 4
        // change, which gives two rectangles, as the point between them stays.
        if (!runs.empty() && lastChanged + 1 == i && runs.back().top() == r.top() && runs.back().bottom() == r.bottom())
            runs.back() |= r;
        else
            runs.push_back(r);
        lastChanged = i;
    }
    QRegion out;
    for (const QRect& r : runs) out += r;
    return out;
}

}  // namespace pm48::app
