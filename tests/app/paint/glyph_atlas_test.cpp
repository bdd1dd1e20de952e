// SPDX-License-Identifier: GPL-3.0-or-later
// A glyph's mask from the atlas, laid over a face in a colour, gives the
// pixels QPainter gives filling the glyph's placed outline there: for a
// table of the face's characters, sizes, cells and baselines, at several
// whole-pixel places over a background that varies under every glyph edge,
// clipped and not. A glyph keeps its ink inside its cell, narrowed where it
// is wider, and is rasterised once. A picture laid over the face gives what
// QPainter's drawImage gives. What the face looks like as a whole is the
// panel's test.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/paint/glyph_atlas.h"
#include "app/paint/pixel_ops.h"

namespace pm48::test {
namespace {

QImage background(QImage::Format format = QImage::Format_RGB32) {
    QImage image(260, 220, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y) & 255));
    return image;
}

QFont songFont(bool bold) {
    QFont f(QStringLiteral("宋体"));
    f.setBold(bold);
    return f;
}

TEST(GlyphAtlas, masksGiveWhatFillingTheOutlineGives) {
    app::FontFaces faces;
    app::GlyphAtlas atlas;
    struct Size {
        double em;
        int cell;  // 0: at its pen position
        double baseline;
        double pen = 0;
        double narrowing = 1;
    } sizes[] = {
        {96, 48, 82.5},    {144, 72, 123.75}, {192, 96, 165},   {48, 24, 41.25},      {35, 17, 30.0625},
        {35, 18, 30.0625}, {52.5, 26, 45.1},  {72, 72, 61.875}, {64, 0, 67.7, 0.375}, {96, 0, 101.6, 0.8, 0.93},
    };
    const char32_t characters[] = {U'0', U'1', U'4', U'8', U'.', U':', U'-', U'A', U'H', U'M', U'W', U'C', U'V', U'℃'};
    const QPoint places[] = {{3, 4}, {57, 11}, {120, 0}};
    const QRgb colours[] = {qRgb(0, 255, 255), qRgb(255, 255, 255)};
    int glyphs = 0;
    for (bool bold : {true, false}) {
        app::FontFace* face = faces.faceFor(songFont(bold));
        ASSERT_NE(face, nullptr) << "no font file for 宋体's stand-in";
        for (const Size& s : sizes)
            for (char32_t c : characters) {
                SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c) << std::dec << " em "
                                                << s.em << " cell " << s.cell << (bold ? " bold" : ""));
                const app::PlacedGlyph& g =
                    atlas.glyph({face, face->glyphFor(c), s.em, s.cell, s.pen, s.narrowing, s.baseline});
                ASSERT_FALSE(g.mask.isNull());
                ASSERT_EQ(g.mask.size(), g.ink.size());
                ++glyphs;
                for (QPoint at : places)
                    for (QRgb colour : colours)
                        for (bool clipped : {false, true}) {
                            const QRect clip =
                                clipped ? QRect(at + g.ink.center(), QSize(200, 200)) : QRect(0, 0, 260, 220);
                            QImage laid = background(), filled = background(), spans = background();
                            app::blendMask(laid, at + g.ink.topLeft(), g.mask, colour, clip);
                            app::blendMaskSpans(spans, at + g.ink.topLeft(), g, colour, clip);
                            ASSERT_TRUE(spans == laid) << "the spans lay other pixels than the mask";
                            QPainter p(&filled);
                            p.setRenderHint(QPainter::Antialiasing);
                            p.setClipRect(clip);
                            p.translate(at);
                            p.fillPath(g.path, QColor::fromRgb(colour));
                            p.end();
                            ASSERT_TRUE(laid == filled)
                                << "at " << at.x() << "," << at.y() << (clipped ? " clipped" : "");
                        }
            }
    }
    EXPECT_EQ(atlas.size(), static_cast<std::size_t>(glyphs)) << "each asked for once";
}

TEST(GlyphAtlas, aGlyphKeepsItsInkInsideItsCellAndIsMadeOnce) {
    app::FontFaces faces;
    app::GlyphAtlas atlas;
    app::FontFace* face = faces.faceFor(songFont(true));
    ASSERT_NE(face, nullptr);
    int narrowed = 0;
    for (int cell : {17, 18, 24, 26, 36, 48, 72, 96}) {
        const double em = cell * 2.0;
        for (char32_t c : {U'0', U'8', U'M', U'W', U'A', U'.', U':'}) {
            const app::GlyphPlace place{face, face->glyphFor(c), em, cell, 0, 1, em * 0.86};
            const app::PlacedGlyph& g = atlas.glyph(place);
            SCOPED_TRACE(testing::Message()
                         << "U+" << std::hex << static_cast<unsigned>(c) << std::dec << " in " << cell);
            EXPECT_GE(g.ink.left(), 1) << "touches the cell's left edge";
            EXPECT_LE(g.ink.right(), cell - 2) << "touches the cell's right edge";
            EXPECT_EQ(&atlas.glyph(place), &g);
            narrowed += g.path.boundingRect().width() < face->outline(place.glyph).ink.width() * em - 0.5;
        }
    }
    // The serif font's wide letters and digits are narrowed into half an em.
    EXPECT_GE(narrowed, 20);
}

TEST(PixelOps, aPictureLaidOverTheFaceGivesWhatDrawingItGives) {
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qPremultiply(qRgba(x * 6, 255 - y * 8, 90, (x * y * 7) & 255)));
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        QImage laid = background(format), drawn = background(format);
        const QRect clip(10, 12, 30, 25);
        app::blendImage(laid, {5, 7}, picture, clip);
        QPainter p(&drawn);
        p.setClipRect(clip);
        p.drawImage(QPoint(5, 7), picture);
        p.end();
        EXPECT_TRUE(laid == drawn) << format;
        app::fillPixels(laid, {1, 2, 30, 4}, qRgb(22, 26, 32));
        p.begin(&drawn);
        p.fillRect(QRect(1, 2, 30, 4), QColor(22, 26, 32));
        p.end();
        EXPECT_TRUE(laid == drawn) << format;
    }
}

}  // namespace
}  // namespace pm48::test
