// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the meter face puts into a 32-bit image (the window's backing store,
// RGB32 or premultiplied ARGB32), in the very arithmetic of Qt's raster
// engine, so that a glyph's mask laid over the face gives the pixels filling
// the glyph's outline there gives, and a picture laid over it those drawing
// the picture gives.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <array>
#include <vector>

#include "app/paint/glyph_atlas.h"

namespace pm48::app {

// Whether the operations below can write into this image.
bool takesFacePixels(const QImage& image);

// Every pixel of the rectangle becomes the colour.
void fillPixels(QImage& target, const QRect& rect, QRgb colour);
// A coverage mask (Format_Alpha8) with its top left at `at`, in an opaque
// colour: as QPainter fills an antialiased path, each pixel becomes the colour
// times the coverage plus itself times what is left. Only inside clip.
void blendMask(QImage& target, QPoint at, const QImage& mask, QRgb colour, const QRect& clip);
// The same from the mask's spans: fully covered stretches are filled, the
// uncovered pixels not looked at.
void blendMaskSpans(QImage& target, QPoint at, const PlacedGlyph& glyph, QRgb colour, const QRect& clip);
// An opaque colour times every coverage, as the blend takes it: worked out
// once for the glyphs of a paint that share a colour.
struct Tint {
    explicit Tint(QRgb colour);
    QRgb colour;
    std::array<QRgb, 256> times;
};
void blendMaskSpans(QImage& target, QPoint at, const PlacedGlyph& glyph, const Tint& tint, const QRect& clip);
// A premultiplied ARGB32 image with its top left at `at`, over what is there
// (QPainter::drawImage, source over). Only inside clip.
void blendImage(QImage& target, QPoint at, const QImage& image, const QRect& clip);

}  // namespace pm48::app
