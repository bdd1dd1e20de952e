// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paint/picture_cache.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace pm48::app {

namespace {

// Renders SVG resources on first request and keeps the results under their name and device pixel
// size, so a repeated request is only a map lookup. picture() draws onto a transparent image,
// scans it for a pixel with alpha below 255, and keeps a fully opaque one as runs or else as
// RGB32. Nothing here evicts entries, so each new size adds one.
bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

}  // namespace

QString pictureResource(const QString& name) { return QStringLiteral(":/pictures/%1.svg").arg(name); }

QSize PictureCache::ownSize(const QString& name, double dpiX, double dpiY) {
    auto it = ownSizes_.find(name);
    // The SVG is parsed once for a name, and the size is kept unscaled so that it serves any dpi:
    // a width of 100 at 144 dpi gives 150.
    if (it == ownSizes_.end()) it = ownSizes_.insert(name, QSvgRenderer(pictureResource(name)).defaultSize());
    return {static_cast<int>(std::lround(it->width() * dpiX / 96.0)),
            static_cast<int>(std::lround(it->height() * dpiY / 96.0))};
}

const RenderedPicture& PictureCache::picture(const QString& name, QSize devicePixels) {
    auto key = std::make_pair(name, std::make_pair(devicePixels.width(), devicePixels.height()));
    auto found = rendered_.find(key);
    if (found != rendered_.end()) return found->second;
    // The entry is made before the size is checked, so an empty size leaves a cached picture with
    // neither image nor runs. A std::map does not move its nodes, so returned references outlast
    // later insertions.
    RenderedPicture& out = rendered_[key];
    if (devicePixels.isEmpty()) return out;
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is scanned and converted.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(pictureResource(name)).render(&p, QRectF(QPointF(0, 0), QSizeF(devicePixels)));
    }
    // Without a pixel that lets the background through (the panel), it is
    // kept without alpha: laid down, it is then a plain copy.
    if (isOpaque(image)) {
        image.convertTo(QImage::Format_RGB32);
        out.runs = PictureRuns::of(image);
    }
    if (!out.runs) out.image = std::move(image);
    return out;
}

}  // namespace pm48::app
