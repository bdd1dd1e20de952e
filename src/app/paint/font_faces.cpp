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
    // Font units have y upwards, so y is negated: with 1000 units to the em, (500, 700) becomes
    // (0.5, -0.7).
    QPointF at(const FT_Vector* v) const { return {v->x * unit, -v->y * unit}; }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* b = static_cast<PathBuilder*>(user);
    // FreeType starts each contour with a move and leaves its closing implied, so the previous
    // contour is closed here; the last one is closed in readOutline. Returning 0 lets the
    // decomposition go on.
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

FontFace::FontFace(FT_LibraryRec_* library, std::string file, int index, int id, bool embolden)
    : library_(library), file_(std::move(file)), index_(index), id_(id), embolden_(embolden) {}

bool FontFace::usable() {
    // A failed open also sets opened_, so asking again does not touch the file.
    if (!opened_) read({});
    return usable_;
}

unsigned FontFace::glyphFor(char32_t character) {
    auto found = glyphs_.find(character);
    if (found != glyphs_.end()) return found->second;
    read({character});
    found = glyphs_.find(character);
    return found != glyphs_.end() ? found->second : 0;
}

// The reference stays good while the face lives: entries are not erased, and an unordered_map
// keeps its elements in place when it grows.
const GlyphOutline& FontFace::outline(unsigned glyph) {
    if (!outlines_.count(glyph)) read({}, glyph);
    return outlines_[glyph];
}

double FontFace::underlinePosition() {
    // Called for its side effect: the first read replaces the default underline with the font's.
    usable();
    return underlinePosition_;
}

double FontFace::underlineThickness() {
    usable();
    return underlineThickness_;
}

void FontFace::read(const std::vector<char32_t>& characters, std::optional<unsigned> glyph) {
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file_.c_str(), index_, &face) != 0) {
        opened_ = true;
        // Failures are remembered as glyph 0 and an empty outline, or every later request would
        // try the file again.
        for (char32_t c : characters) glyphs_[c] = 0;
        if (glyph) outlines_[*glyph];
        return;
    }
    std::vector<char32_t> wanted = characters;
    if (!opened_) {
        opened_ = usable_ = true;
        // Without a usable thickness the defaults stay. FreeType's position is negative below the
        // baseline: -100 of 1000 units becomes 0.1 em.
        if (face->units_per_EM > 0 && face->underline_thickness > 0) {
            underlinePosition_ = -static_cast<double>(face->underline_position) / face->units_per_EM;
            underlineThickness_ = static_cast<double>(face->underline_thickness) / face->units_per_EM;
        }
        // What the meter's face shows: Latin letters, digits and signs, and
        // the degree sign.
        for (char32_t c = 0x20; c < 0x7F; ++c) wanted.push_back(c);
        wanted.push_back(U'\u2103');
    }
    for (char32_t c : wanted) {
        if (glyphs_.count(c)) continue;
        const unsigned g = FT_Get_Char_Index(face, c);
        glyphs_[c] = g;
        readOutline(face, g);
    }
    if (glyph) readOutline(face, *glyph);
    FT_Done_Face(face);
}

void FontFace::readOutline(FT_FaceRec_* face, unsigned glyph) {
    if (outlines_.count(glyph)) return;
    // The entry is made before loading, so a glyph that fails to load stays known as empty.
    GlyphOutline& out = outlines_[glyph];
    if (face->units_per_EM == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    // Taken before the format check and the emboldening: a glyph without an outline keeps its
    // advance, and a made bold keeps the regular one.
    out.advance = static_cast<double>(slot->metrics.horiAdvance) / face->units_per_EM;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    // As FreeType (and Qt) make a bold of a face that has none.
    if (embolden_) FT_Outline_Embolden(&slot->outline, face->units_per_EM / 24);
    PathBuilder b{QPainterPath(), 1.0 / face->units_per_EM};
    b.path.setFillRule((slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) ? Qt::OddEvenFill : Qt::WindingFill);
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    FT_Outline_Decompose(&slot->outline, &funcs, &b);
    b.path.closeSubpath();
    out.path = std::move(b.path);
    out.ink = out.path.boundingRect();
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
    // A reference to the new, null slot: each early return below leaves nullptr remembered, and
    // the match is not repeated.
    FontFace*& face = byFont_[key];
    if (!library_) return face;
    // fontconfig's best match, as Qt's font database finds it.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = key.first.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, key.second ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // fontconfig needs both substitutions done before FcFontMatch, or the match can be wrong.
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
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The id is the face's index in faces_, unique because unusable faces are not added;
        // GlyphAtlas keys its glyphs by it.
        auto made = std::make_unique<FontFace>(library_, reinterpret_cast<const char*>(file), index,
                                               static_cast<int>(faces_.size()), embolden == FcTrue);
        if (made->usable()) {
            faces_.push_back(std::move(made));
            // The face is held by unique_ptr, so this pointer survives the vector growing.
            face = faces_.back().get();
        }
    }
    // The file name belongs to match, so it is released after FontFace has its own copy.
    FcPatternDestroy(match);
    return face;
}

}  // namespace pm48::app
