// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paint/pixel_ops.h"

#include <algorithm>
#include <array>
#include <cwchar>

namespace pm48::app {

namespace {

// Each channel of x times a / 255, rounded as Qt rounds it (its BYTE_MUL).
inline QRgb byteMul(QRgb x, unsigned a) {
    // Two channels are multiplied at once, each in a 16-bit lane. Adding the product's own high
    // byte and 128 before the shift stands in for the division by 255: 200 times 128 is 25600,
    // plus 100 plus 128 is 25828, and the shift gives 100. The largest lane, 65025 + 254 + 128,
    // still fits in 16 bits, so nothing carries into its neighbour.
    unsigned t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    // Alpha and green are shifted down for the product; their results end in the high byte of each
    // lane, already in place, so they are masked and not shifted back.
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

// wmemset counts in wchar_t, so the fills below hold only where that is 32 bits wide; elsewhere
// the build stops here.
static_assert(sizeof(wchar_t) == sizeof(QRgb));

// A row of pixels. QImage::scanLine() checks whether the image is shared at
// every call; the bits are asked for once an operation instead.
struct Rows {
    uchar* bits;
    qsizetype stride;
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }
};
// The non-const bits() detaches an image that shares its data, so the writes reach only the
// target. The operations call this after their empty check, so one that is clipped away copies
// nothing.
Rows rowsOf(QImage& image) { return {image.bits(), image.bytesPerLine()}; }

// A glyph's fully covered stretches are mostly a few pixels long, where a
// call to the C library's fill costs more than the stores themselves.
inline void fillRun(QRgb* line, int count, QRgb colour) {
    if (count <= 8) {
        for (int x = 0; x < count; ++x) line[x] = colour;
        return;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(line), static_cast<wchar_t>(colour), static_cast<std::size_t>(count));
}

}  // namespace

// The operations below treat pixels as QRgb without looking at the format, so the caller has to
// ask this first. Straight-alpha ARGB32 is refused, since the blends add channels that are already
// multiplied.
bool takesFacePixels(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

void fillPixels(QImage& target, const QRect& rect, QRgb colour) {
    const QRect r = rect.intersected(target.rect());
    if (r.isEmpty()) return;
    const Rows rows = rowsOf(target);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* line = rows[y] + r.left();
        // The C library's fill of 32-bit words, as wide as the machine allows.
        std::wmemset(reinterpret_cast<wchar_t*>(line), static_cast<wchar_t>(colour),
                     static_cast<std::size_t>(r.width()));
    }
}

void blendMask(QImage& target, QPoint at, const QImage& mask, QRgb colour, const QRect& clip) {
    // Cutting by the mask's own rectangle as well as the target's keeps both row pointers in
    // range: a mask at x = -3 starts at target column 0 and mask column 3.
    const QRect r = QRect(at, mask.size()).intersected(clip).intersected(target.rect());
    if (r.isEmpty()) return;
    const Rows rows = rowsOf(target);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* cover = mask.constScanLine(y - at.y()) + (r.left() - at.x());
        QRgb* line = rows[y] + r.left();
        for (int x = 0; x < r.width(); ++x) {
            const unsigned c = cover[x];
            if (c == 0) continue;
            // Each product is at most its weight, and the weights c and 255 - c add up to 255, so
            // the plain addition cannot overflow a channel.
            line[x] = c == 255 ? colour : byteMul(colour, c) + byteMul(line[x], 255 - c);
        }
    }
}

Tint::Tint(QRgb colour) : colour(colour) {
    for (unsigned c = 0; c < 256; ++c) times[c] = byteMul(colour, c);
}

// Builds a 256-entry table at every call; for several glyphs of one colour, make the Tint once and
// use the other overload.
void blendMaskSpans(QImage& target, QPoint at, const PlacedGlyph& glyph, QRgb colour, const QRect& clip) {
    blendMaskSpans(target, at, glyph, Tint(colour), clip);
}

void blendMaskSpans(QImage& target, QPoint at, const PlacedGlyph& glyph, const Tint& tint, const QRect& clip) {
    const QRgb colour = tint.colour;
    const QImage& mask = glyph.mask;
    const QRect r = QRect(at, mask.size()).intersected(clip).intersected(target.rect());
    if (r.isEmpty()) return;
    const Rows rows = rowsOf(target);
    const uchar* coverage = mask.constBits();
    const qsizetype coverageStride = mask.bytesPerLine();
    // rowSpans gives the index of each mask row's first span, and the entry after a row ends it.
    // With the glyph at y = 10 and rows 12 to 14 to draw, the spans run from rowSpans[2] up to but
    // not including rowSpans[5].
    const auto first = glyph.rowSpans[static_cast<std::size_t>(r.top() - at.y())];
    const auto last = glyph.rowSpans[static_cast<std::size_t>(r.bottom() - at.y() + 1)];
    // Only the columns matter here, as rows that are cut off are already left out by first and
    // last.
    if (r.left() == at.x() && r.width() == mask.width()) {
        // Every column: the spans as they are.
        for (int i = first; i < last; ++i) {
            const MaskSpan& s = glyph.spans[static_cast<std::size_t>(i)];
            QRgb* line = rows[at.y() + s.y] + at.x() + s.x;
            if (s.whole) {
                fillRun(line, s.length, colour);
                continue;
            }
            const uchar* cover = coverage + s.y * coverageStride + s.x;
            for (int x = 0; x < s.length; ++x) line[x] = tint.times[cover[x]] + byteMul(line[x], 255 - cover[x]);
        }
        return;
    }
    for (int i = first; i < last; ++i) {
        const MaskSpan& s = glyph.spans[static_cast<std::size_t>(i)];
        const int y = at.y() + s.y;
        // Both ends are inclusive: a span over columns 5 to 8 with the clip ending at 6 gives 5 to
        // 6, two pixels. A span wholly outside the clip comes out with from beyond to.
        const int from = std::max(at.x() + s.x, r.left()), to = std::min(at.x() + s.x + s.length - 1, r.right());
        if (from > to) continue;
        QRgb* line = rows[y];
        if (s.whole) {
            fillRun(line + from, to - from + 1, colour);
            continue;
        }
        // Shifted by the glyph's position so that the target's column x indexes the coverage
        // directly.
        const uchar* cover = coverage + s.y * coverageStride - at.x();
        for (int x = from; x <= to; ++x) {
            const unsigned c = cover[x];
            line[x] = tint.times[c] + byteMul(line[x], 255 - c);
        }
    }
}

void blendImage(QImage& target, QPoint at, const QImage& image, const QRect& clip) {
    const QRect r = QRect(at, image.size()).intersected(clip).intersected(target.rect());
    if (r.isEmpty()) return;
    const Rows rows = rowsOf(target);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y - at.y())) + (r.left() - at.x());
        QRgb* line = rows[y] + r.left();
        for (int x = 0; x < r.width(); ++x) {
            const QRgb s = src[x];
            // Alpha is the top byte, so this one comparison finds the opaque pixels, which replace
            // what is there.
            if (s >= 0xff000000u)
                line[x] = s;
            else if (s != 0)
                line[x] = s + byteMul(line[x], qAlpha(~s));
        }
    }
}

}  // namespace pm48::app
