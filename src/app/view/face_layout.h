// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A caption of the meter face laid out in device pixels. In "宋体" each
// character takes the font's own cell from the label's left edge: half an em
// for a Latin letter, digit or sign, a whole em for any other character, so
// the figures stand where the design places them whatever font stands in for
// 宋体, and a glyph wider than its cell is narrowed into it. A caption in
// another font keeps its proportional layout (the font's advances, unshaped;
// a line wider than its label narrowed to it). Lines break as the design's
// labels break them, are spaced by the design font and end at the label's
// edges.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QRegion>
#include <QString>
#include <vector>

#include "app/paint/font_faces.h"
#include "app/paint/glyph_atlas.h"

namespace pm48::app {

struct CaptionStyle {
    QFont font;
    QColor colour;
    QRect rect;                // the label, logical pixels in the panel
    double dpi = 96;           // logical dots an inch
    FontFace* face = nullptr;  // the font's outlines, when already found
    // Of the font, worked out once by styleOf().
    bool cells = false;       // laid out in 宋体's cells
    double em = 0;            // logical pixels
    double ascent = 0.88;     // line top to baseline, ems
    double lineHeight = 1.2;  // ems
};

CaptionStyle styleOf(const QFont& font, const QColor& colour, const QRect& rect, double dpi);

struct LaidGlyph {
    const PlacedGlyph* glyph = nullptr;  // none for a blank
    char32_t character = 0;
    QPoint origin;  // device pixels in the panel
    QRect cell;     // the glyph's cell within its label (for a proportional caption, its advance)
    QRect ink() const { return glyph ? glyph->ink.translated(origin) : QRect(); }
};

struct CaptionLayout {
    bool shown = false;
    std::vector<LaidGlyph> glyphs;
    std::vector<QRect> underlines;
    QRect clip;  // the label, device pixels
    QRgb colour = 0;
    // Every pixel the caption covers, within clip.
    QRect ink() const;
};

// previous: this caption's layout in the same font at the same ratio, whose
// glyphs a cell that keeps its character keeps.
CaptionLayout layOutCaption(const QString& text, const CaptionStyle& style, double dpr, FontFaces& faces,
                            GlyphAtlas& atlas, const CaptionLayout* previous = nullptr);

// The device pixels of a logical rectangle at this ratio: its edges rounded,
// so rectangles that abut in logical pixels abut in device pixels too.
QRect toDevice(const QRect& logical, double dpr);

// What differs between two layouts of one caption: the cells whose glyph
// changed (a neighbouring run of them as one rectangle, as tall as the
// line's ink), or all of it when it appears, vanishes or its underline
// changes.
QRegion changedPixels(const CaptionLayout& before, const CaptionLayout& after);

}  // namespace pm48::app
