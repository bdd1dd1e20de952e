// SPDX-License-Identifier: GPL-3.0-or-later
// A picture kept as runs gives back its very pixels, whole and in any part
// laid anywhere, and a picture whose rows are not long runs is not kept so.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "app/paint/picture_cache.h"
#include "app/paint/picture_runs.h"

// Outside any namespace, as Qt's resource macro wants.
static void initPictures() { Q_INIT_RESOURCE(pictures); }

namespace pm48::test {
namespace {

QImage panel() {
    initPictures();
    QSvgRenderer svg(app::pictureResource(QStringLiteral("panel")));
    QImage image(svg.defaultSize(), QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(image.rect()));
    return image;
}

TEST(PictureRuns, giveThePanelsPixelsBackWholeAndInParts) {
    const QImage picture = panel();
    const auto runs = app::PictureRuns::of(picture);
    ASSERT_TRUE(runs.has_value());
    EXPECT_TRUE(runs->image() == picture);
    struct Part {
        QRect part;
        QPoint at;  // where the picture's top left lies in the target
    } parts[] = {
        {{0, 0, 1, 1}, {0, 0}},            // the frame's corner
        {{0, 0, 800, 481}, {3, 5}},        // all of it, moved
        {{397, 240, 9, 70}, {0, 0}},       // across a band, inside the rows' runs
        {{795, 100, 5, 20}, {-700, 0}},    // the right frame, the picture partly off the target
        {{-20, -20, 60, 60}, {10, 10}},    // a part reaching past the picture
        {{120, 470, 300, 40}, {0, -400}},  // the last rows
    };
    for (const Part& c : parts) {
        SCOPED_TRACE(testing::Message() << c.part.x() << "," << c.part.y() << " " << c.part.width() << "x"
                                        << c.part.height());
        QImage filled(200, 120, QImage::Format_RGB32), drawn(200, 120, QImage::Format_RGB32);
        filled.fill(Qt::magenta);
        drawn.fill(Qt::magenta);
        runs->fill(filled, c.at, c.part);
        QPainter p(&drawn);
        p.setClipRect(c.part.translated(c.at));
        p.drawImage(c.at, picture);
        p.end();
        EXPECT_TRUE(filled == drawn);
    }
}

TEST(PictureRuns, areNotKeptForPicturesTheyWouldNotMakeSmaller) {
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, 7));
    EXPECT_FALSE(app::PictureRuns::of(noise).has_value());
    QImage flat(64, 64, QImage::Format_RGB32);
    flat.fill(Qt::darkBlue);
    EXPECT_TRUE(app::PictureRuns::of(flat).has_value());
    // With alpha, the runs could not stand for what drawing it blends.
    EXPECT_FALSE(app::PictureRuns::of(flat.convertToFormat(QImage::Format_ARGB32_Premultiplied)).has_value());
}

}  // namespace
}  // namespace pm48::test
