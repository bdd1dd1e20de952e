// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meter face's pictures (our SVG drawings: the panel, the key, the link
// pictures), each rendered once for each size in device pixels it is shown
// at: premultiplied ARGB32, or RGB32 for one without a transparent pixel,
// which is then also kept as runs of equal pixels where those are much
// smaller (the panel).
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <map>
#include <optional>
#include <utility>

#include "app/paint/picture_runs.h"

namespace pm48::app {

// ":/pictures/NAME.svg" for a picture name of the design ("panel", "key", ...).
QString pictureResource(const QString& name);

// The picture as an image, or, where they take much less room, as runs
// alone (runs->image() gives the image back).
struct RenderedPicture {
    QImage image;
    std::optional<PictureRuns> runs;
};

class PictureCache {
public:
    // The picture's own size in pixels at this many dots an inch (SVG pixels are 1/96 inch).
    QSize ownSize(const QString& name, double dpiX, double dpiY);
    const RenderedPicture& picture(const QString& name, QSize devicePixels);

private:
    QHash<QString, QSize> ownSizes_;
    std::map<std::pair<QString, std::pair<int, int>>, RenderedPicture> rendered_;
};

}  // namespace pm48::app
