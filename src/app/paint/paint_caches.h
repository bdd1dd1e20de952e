// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the meter face keeps so as to paint fast, in one object that the view
// owns: the glyph outlines read from the font files, the glyphs rasterised
// into masks, the pictures rendered at the sizes they are shown at.
#include "app/paint/font_faces.h"
#include "app/paint/glyph_atlas.h"
#include "app/paint/picture_cache.h"

namespace pm48::app {

struct PaintCaches {
    FontFaces faces;
    GlyphAtlas atlas;
    PictureCache pictures;
};

}  // namespace pm48::app
