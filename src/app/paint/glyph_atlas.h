// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meter face's glyphs, each rasterised once per face, size, narrowing,
// cell and device pixel ratio at a whole-pixel origin. A glyph is placed in
// device pixels from that origin: in a cell of the font's own (宋体 gives a
// Latin letter, digit or sign half an em, any other character a whole one),
// narrowed when its ink is wider than the cell allows and centred in it; or,
// for a font laid out by its advances, at its pen position. The placed
// outline lies on the 1/64-pixel grid Qt's rasteriser works on, so filling it
// at any whole-pixel offset covers the pixels its mask holds, coverage for
// coverage: a caption is then the masks laid over the face in its colour.
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/paint/font_faces.h"

namespace pm48::app {

// Device pixels each side of a cell that its glyph's ink keeps clear, so no
// two glyphs in neighbouring cells touch.
inline constexpr double kCellMargin = 1.25;

// A stretch of a mask's row with some coverage: whole (every pixel fully
// covered) or partly covered pixel by pixel.
struct MaskSpan {
    int y, x, length;  // in the mask
    bool whole;
};

struct PlacedGlyph {
    QPainterPath path;            // device pixels from the origin, the pen's baseline at (pen, baseline)
    QRect ink;                    // where the mask lies from the origin; empty for a glyph without ink
    QImage mask;                  // coverage (Format_Alpha8) over ink
    std::vector<MaskSpan> spans;  // the mask's covered pixels, row by row
    std::vector<int> rowSpans;    // the index of each row's first span, and one past the last row's
};

struct GlyphPlace {
    FontFace* face = nullptr;
    unsigned glyph = 0;
    double em = 0;         // device pixels
    int cell = 0;          // the cell's width in device pixels; 0: placed at its pen position
    double pen = 0;        // without a cell: the pen's distance from the origin, under a pixel
    double narrowing = 1;  // without a cell: the line's
    double baseline = 0;   // the baseline's distance below the origin
};

class GlyphAtlas {
public:
    const PlacedGlyph& glyph(const GlyphPlace& place);
    std::size_t size() const { return glyphs_.size(); }

private:
    struct Key {
        int face;
        unsigned glyph;
        std::int64_t em, pen, narrowing, baseline;  // on the 1/64 grid, the narrowing in 1/65536
        int cell;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, PlacedGlyph, KeyHash> glyphs_;
};

}  // namespace pm48::app
