// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readout's large figures from stamps of their glyphs. Qt fills a glyph
// over 64 pixels as an outline at every drawText, and the figures change with
// every frame the meter sends. A glyph filled alone over a transparent stamp,
// at the same fraction of a pixel from the grid, and laid over the background
// afterwards gives the very pixels that filling it there gives (an opaque
// colour over a coverage: the same product either way). So a figure that
// comes back, a digit at a place it stood before, is a copy.
//
// Only where that holds for sure: one pixel per device pixel, no stretch but
// a line's narrowing, no underline or strike-out, a caption Qt shapes one
// glyph a character in one font, and no two glyphs whose ink meets (filled
// together, their coverages add up in the pixels they share). Otherwise the
// caller draws the text.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

namespace pm48::app {

// Draws text with its baseline at (0, baseline) in the painter's coordinates,
// which must be those of a label moved by whole pixels, narrowed by scale, as
// painter.translate(0, baseline); painter.scale(scale, 1);
// painter.drawText(QPointF(0, 0), text) would. False, with nothing drawn,
// where stamps could differ from that.
bool drawStamped(QPainter& painter, const QFont& font, const QColor& colour, const QString& text, double baseline,
                 double scale = 1.0);

}  // namespace pm48::app
