// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paint/glyph_atlas.h"

#include <QHashFunctions>
#include <QPainter>
#include <cmath>

namespace pm48::app {

namespace {

std::int64_t onGrid(double v) { return std::llround(v * 64); }
double snapped(double v) { return static_cast<double>(onGrid(v)) / 64; }

// The outline in device pixels: x scaled by em and narrowing and moved by dx,
// y scaled by em and moved by dy, every point on the 1/64 grid.
QPainterPath placed(const QPainterPath& ems, double em, double narrowing, double dx, double dy) {
    QPainterPath out = ems;
    for (int i = 0; i < out.elementCount(); ++i) {
        const QPainterPath::Element e = out.elementAt(i);
        out.setElementPositionAt(i, snapped(e.x * em * narrowing + dx), snapped(e.y * em + dy));
    }
    return out;
}

// The smallest rectangle of pixels with some coverage.
QRect covered(const QImage& alpha) {
    int left = alpha.width(), right = -1, top = alpha.height(), bottom = -1;
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* line = alpha.constScanLine(y);
        int first = 0, last = alpha.width() - 1;
        while (first < alpha.width() && line[first] == 0) ++first;
        if (first == alpha.width()) continue;
        while (line[last] == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The coverage QPainter gives filling the path, over the pixels it touches.
void rasterise(PlacedGlyph& g) {
    const QRect box = g.path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (g.path.isEmpty() || box.isEmpty()) return;
    QImage paint(box.size(), QImage::Format_ARGB32_Premultiplied);
    paint.fill(Qt::transparent);
    {
        QPainter p(&paint);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-box.left(), -box.top());
        p.fillPath(g.path, Qt::white);
    }
    // White filled over nothing: each pixel's alpha is its coverage.
    QImage alpha = paint.convertToFormat(QImage::Format_Alpha8);
    const QRect ink = covered(alpha);
    if (ink.isNull()) return;
    g.mask = alpha.copy(ink);
    g.ink = ink.translated(box.topLeft());
    for (int y = 0; y < g.mask.height(); ++y) {
        g.rowSpans.push_back(static_cast<int>(g.spans.size()));
        const uchar* line = g.mask.constScanLine(y);
        for (int x = 0; x < g.mask.width();) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const bool whole = line[x] == 255;
            int end = x + 1;
            while (end < g.mask.width() && line[end] != 0 && (line[end] == 255) == whole) ++end;
            g.spans.push_back({y, x, end - x, whole});
            x = end;
        }
    }
    g.rowSpans.push_back(static_cast<int>(g.spans.size()));
}

}  // namespace

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    return qHashMulti(0, k.face, k.glyph, k.em, k.pen, k.narrowing, k.baseline, k.cell);
}

const PlacedGlyph& GlyphAtlas::glyph(const GlyphPlace& place) {
    const GlyphOutline* outline = place.face ? &place.face->outline(place.glyph) : nullptr;
    double narrowing = place.narrowing, dx = place.pen;
    if (place.cell > 0) {
        // Centred in its cell, narrowed where its ink is wider than the cell allows.
        const double inkWidth = outline ? outline->ink.width() * place.em : 0;
        const double room = place.cell - 2 * kCellMargin;
        narrowing = inkWidth > room && inkWidth > 0 ? std::max(0.0, room) / inkWidth : 1.0;
        dx = outline ? place.cell / 2.0 - narrowing * place.em * outline->ink.center().x() : 0;
    }
    const Key key{place.face ? place.face->id() : -1,
                  place.glyph,
                  onGrid(place.em),
                  onGrid(dx),
                  std::llround(narrowing * 65536),
                  onGrid(place.baseline),
                  place.cell};
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    PlacedGlyph& g = glyphs_[key];
    if (outline) g.path = placed(outline->path, place.em, narrowing, dx, place.baseline);
    rasterise(g);
    return g;
}

}  // namespace pm48::app
