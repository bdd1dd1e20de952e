// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outlines of the meter face's glyphs, read with FreeType from the font
// file that fontconfig gives for the installed font a design font stands in
// with (the substitution QFont knows). Outlines come unscaled and unhinted
// from the file itself, so a glyph has the same outline whatever Qt's own font
// engines drew before: Qt shares one FreeType face between the sizes of a
// font, and a glyph it draws from its glyph cache leaves its fraction of a
// pixel in that face, which moves every outline loaded from it afterwards.
// A FreeType face of these CJK fonts takes two megabytes and more, so a face
// is opened only to read outlines, for every character the meter's face
// could show at once, and closed again.
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace pm48::app {

struct GlyphOutline {
    QPainterPath path;   // in ems, y downwards, the pen at the origin on the baseline
    double advance = 0;  // ems
    QRectF ink;          // the path's bounds
};

// One face of a font file.
class FontFace {
public:
    FontFace(FT_LibraryRec_* library, std::string file, int index, int id, bool embolden);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Whether FreeType reads the face.
    bool usable();
    // A number of its own among the faces of one FontFaces.
    int id() const { return id_; }
    // The glyph the font's character map gives the character (0: none, the
    // font's "missing" glyph), its outline read with it. Nothing is shaped.
    unsigned glyphFor(char32_t character);
    const GlyphOutline& outline(unsigned glyph);
    // The font's underline, in ems: its middle below the baseline, and its thickness.
    double underlinePosition();
    double underlineThickness();

private:
    // Opens the face, reads these characters (and, the first time, every
    // one the meter's face could show) and this glyph, and closes it.
    void read(const std::vector<char32_t>& characters, std::optional<unsigned> glyph = {});
    void readOutline(FT_FaceRec_* face, unsigned glyph);

    FT_LibraryRec_* library_;
    std::string file_;
    int index_;
    int id_;
    bool embolden_;
    bool opened_ = false, usable_ = false;
    double underlinePosition_ = 0.1;
    double underlineThickness_ = 0.05;
    std::unordered_map<char32_t, unsigned> glyphs_;
    std::unordered_map<unsigned, GlyphOutline> outlines_;
};

class FontFaces {
public:
    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The face for this font's family (after substitution) and weight;
    // nullptr when FreeType cannot read any.
    FontFace* faceFor(const QFont& font);

private:
    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::map<std::pair<QString, bool>, FontFace*> byFont_;
};

}  // namespace pm48::app
