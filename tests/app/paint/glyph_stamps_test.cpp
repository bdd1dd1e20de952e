// SPDX-License-Identifier: GPL-3.0-or-later
// The readout's large figures drawn from stamps of their glyphs give, pixel
// for pixel, what drawing the text gives at that moment: over a background
// that varies under every glyph edge, for a table of captions, at whole and
// fractional baselines, in two colours, on lines narrowed to their label, and
// after the font engine has moved its outlines (it does so when other sizes
// of the same face draw glyphs), so a stamp filled from an outline of before
// cannot hide.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/view/design_font.h"
#include "app/paint/glyph_stamps.h"

namespace pm48::test {
namespace {

QFont figureFont(double points = 72) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QImage background() {
    QImage image(340, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, (x + y) & 255));
    return image;
}

// Drawn as a label draws into its pixels: moved by whole pixels, then the baseline.
QImage drawn(const QString& text, const QColor& colour, double baseline, double scale, bool stamped,
             bool* tookStamps = nullptr) {
    QImage image = background();
    QPainter p(&image);
    p.translate(-3, -2);
    p.setPen(colour);
    p.setFont(figureFont());
    bool took = stamped && app::drawStamped(p, figureFont(), colour, text, baseline, scale);
    if (!took) {
        p.translate(0, baseline);
        if (scale != 1.0) p.scale(scale, 1.0);
        p.drawText(QPointF(0, 0), text);
    }
    if (tookStamps) *tookStamps = took;
    return image;
}

// Other sizes of the figures' face loading glyphs, which moves the large
// outlines one way or back.
void loadAtSmallSize(const QString& text) {
    QImage scratch(200, 60, QImage::Format_RGB32);
    QPainter p(&scratch);
    p.setFont(figureFont(36));
    p.drawText(QPointF(0, 50), text);
}

TEST(GlyphStamps, giveWhatDrawingTheTextGivesNow) {
    const char* captions[] = {"12.45", "0000", "5.000", "150.0", "0.761", "0 761", "98-76", "1111", "7.7.7", "00.09"};
    struct Phase {
        const char* what;
        const char* before;  // loaded at a small size first
        QColor colour;
        double baseline;
        double scale = 1.0;  // narrowed to the label's width
    } phases[] = {
        {"as first met", nullptr, QColor(0, 255, 255), 82.5},
        {"outlines moved", "25.2℃", QColor(0, 255, 255), 82.5},
        {"moved back", "℃5", QColor(0, 255, 255), 82.5},
        {"another colour", "5℃", QColor(255, 255, 0), 82.5},
        {"a whole baseline", nullptr, QColor(0, 255, 255), 83},
        {"moved again", "℃6", QColor(0, 255, 255), 82.5},
        {"narrowed a little", nullptr, QColor(0, 255, 255), 82.5, 0.988},
        {"narrowed, outlines moved", "25.2℃", QColor(0, 255, 255), 82.5, 0.988},
        {"narrowed more, moved back", "℃5", QColor(0, 255, 255), 82.5, 0.7},
    };
    int stampedCaptions = 0;
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.what);
        if (phase.before) loadAtSmallSize(QString::fromUtf8(phase.before));
        for (const char* c : captions) {
            SCOPED_TRACE(c);
            const QString text = QString::fromUtf8(c);
            bool took = false;
            QImage fromStamps = drawn(text, phase.colour, phase.baseline, phase.scale, true, &took);
            QImage fromText = drawn(text, phase.colour, phase.baseline, phase.scale, false);
            EXPECT_TRUE(fromStamps == fromText);
            stampedCaptions += took;
        }
    }
    // The stamps were used, not fallen back from.
    EXPECT_GE(stampedCaptions, 75);
}

TEST(GlyphStamps, leaveWhatTheyCannotMatchToTheText) {
    QImage image = background();
    QPainter p(&image);
    const QColor cyan(0, 255, 255);
    // Qt draws glyphs of 64 pixels and less from its own cache, and narrowed
    // ones of 48 pixels too.
    EXPECT_FALSE(app::drawStamped(p, figureFont(48), cyan, QStringLiteral("12.45"), 60));
    EXPECT_FALSE(app::drawStamped(p, figureFont(36), cyan, QStringLiteral("0.1015WH"), 41.25, 0.896));
    // A line is narrowed to its label, never widened.
    EXPECT_FALSE(app::drawStamped(p, figureFont(), cyan, QStringLiteral("12.45"), 82.5, 1.5));
    QFont underlined = figureFont();
    underlined.setUnderline(true);
    EXPECT_FALSE(app::drawStamped(p, underlined, cyan, QStringLiteral("12.45"), 82.5));
    EXPECT_FALSE(app::drawStamped(p, figureFont(), QColor(0, 255, 255, 128), QStringLiteral("12.45"), 82.5));
    p.scale(1.5, 1);
    EXPECT_FALSE(app::drawStamped(p, figureFont(), cyan, QStringLiteral("12.45"), 82.5));
    p.resetTransform();
    p.translate(0.5, 0);
    EXPECT_FALSE(app::drawStamped(p, figureFont(), cyan, QStringLiteral("12.45"), 82.5));
    p.resetTransform();
    p.setClipRect(0, 0, 100, 100);
    EXPECT_FALSE(app::drawStamped(p, figureFont(), cyan, QStringLiteral("12.45"), 82.5));
    p.setClipping(false);
    EXPECT_TRUE(app::drawStamped(p, figureFont(), cyan, QStringLiteral("12.45"), 82.5));
}

}  // namespace
}  // namespace pm48::test
