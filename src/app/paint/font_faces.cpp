// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paint/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace pm48::app {

namespace {

// FreeType's outline, turned into a path in ems with y downwards.
struct PathBuilder {
    QPainterPath path;
    double unit;  // ems a font unit
    QPointF at(const FT_Vector* v) const { return {v->x * unit, -v->y * unit}; }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<PathBuilder*>(user);
    b->path.closeSubpath();
    b->path.moveTo(b->at(to));
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<PathBuilder*>(user);
    b->path.lineTo(b->at(to));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* b = static_cast<PathBuilder*>(user);
    b->path.quadTo(b->at(control), b->at(to));
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* b = static_cast<PathBuilder*>(user);
    b->path.cubicTo(b->at(c1), b->at(c2), b->at(to));
    return 0;
}

}  // namespace

FontFace::FontFace(FT_FaceRec_* face, int id, bool embolden) : face_(face), id_(id), embolden_(embolden) {
    if (face_->units_per_EM > 0 && face_->underline_thickness > 0) {
        underlinePosition_ = -static_cast<double>(face_->underline_position) / face_->units_per_EM;
        underlineThickness_ = static_cast<double>(face_->underline_thickness) / face_->units_per_EM;
    }
}

FontFace::~FontFace() { FT_Done_Face(face_); }

unsigned FontFace::glyphFor(char32_t character) const { return FT_Get_Char_Index(face_, character); }

const GlyphOutline& FontFace::outline(unsigned glyph) {
    auto found = outlines_.find(glyph);
    if (found != outlines_.end()) return found->second;
    GlyphOutline& out = outlines_[glyph];
    if (face_->units_per_EM == 0 || FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return out;
    FT_GlyphSlot slot = face_->glyph;
    out.advance = static_cast<double>(slot->metrics.horiAdvance) / face_->units_per_EM;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return out;
    // As FreeType (and Qt) make a bold of a face that has none.
    if (embolden_) FT_Outline_Embolden(&slot->outline, face_->units_per_EM / 24);
    PathBuilder b{QPainterPath(), 1.0 / face_->units_per_EM};
    b.path.setFillRule((slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) ? Qt::OddEvenFill : Qt::WindingFill);
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    FT_Outline_Decompose(&slot->outline, &funcs, &b);
    b.path.closeSubpath();
    out.path = std::move(b.path);
    out.ink = out.path.boundingRect();
    return out;
}

FontFaces::FontFaces() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FontFaces::~FontFaces() {
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

FontFace* FontFaces::faceFor(const QFont& font) {
    const std::pair<QString, bool> key{QFont::substitute(font.family()), font.bold()};
    auto known = byFont_.find(key);
    if (known != byFont_.end()) return known->second;
    FontFace*& face = byFont_[key];
    if (!library_) return face;
    // fontconfig's best match, as Qt's font database finds it.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = key.first.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, key.second ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return face;
    FcChar8* file = nullptr;
    int index = 0;
    FcBool embolden = FcFalse;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    FT_Face ft = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &ft) == 0) {
        faces_.push_back(std::make_unique<FontFace>(ft, static_cast<int>(faces_.size()), embolden == FcTrue));
        face = faces_.back().get();
    }
    FcPatternDestroy(match);
    return face;
}

}  // namespace pm48::app
