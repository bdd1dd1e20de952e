// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/picture_widget.h"

#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <utility>

#include "app/paint/backing_store_image.h"
#include "app/view/label_widget.h"

namespace pm48::app {

QString pictureResource(const QString& name) { return QStringLiteral(":/pictures/%1.svg").arg(name); }

QSize pictureOwnSize(const QString& name, const QWidget* on) {
    // Parsed once a picture: widgets ask for it on every paint.
    static QHash<QString, QSize> known;
    auto it = known.find(name);
    if (it == known.end()) it = known.insert(name, QSvgRenderer(pictureResource(name)).defaultSize());
    // SVG pixels are 1/96 inch.
    QSize svg = *it;
    double sx = on->logicalDpiX() / 96.0, sy = on->logicalDpiY() / 96.0;
    return {static_cast<int>(std::lround(svg.width() * sx)), static_cast<int>(std::lround(svg.height() * sy))};
}

namespace {

bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

}  // namespace

PictureWidget::PictureWidget(const QString& picture, bool stretch, QWidget* parent)
    : QWidget(parent), picture_(picture), stretch_(stretch) {}

void PictureWidget::setOpaque(bool opaque) { setAttribute(Qt::WA_OpaquePaintEvent, opaque); }

void PictureWidget::render() {
    QSize logical = stretch_ ? size() : pictureOwnSize(picture_, this);
    qreal dpr = devicePixelRatioF();
    QSize device(static_cast<int>(std::ceil(logical.width() * dpr)), static_cast<int>(std::ceil(logical.height() * dpr)));
    if (device.isEmpty() || cache_.size() == device || (runs_ && runs_->size() == device)) return;
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(pictureResource(picture_)).render(&p, QRectF(QPointF(0, 0), QSizeF(device)));
    p.end();
    // Without a pixel that lets the background through (the panel), it is
    // kept without alpha: drawn, it is then a plain copy, the very pixels
    // blending an opaque one gives.
    if (isOpaque(image)) image.convertTo(QImage::Format_RGB32);
    runs_ = PictureRuns::of(image);
    cache_ = QPixmap();
    if (runs_) return;
    cache_ = QPixmap::fromImage(std::move(image));
    cache_.setDevicePixelRatio(dpr);
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    render();
    QPainter painter(this);
    if (runs_) {
        QImage* store = backingStoreImage(this, painter);
        if (store && LabelWidget::caching(window()) && store->devicePixelRatio() == 1.0) {
            const QPoint at = mapTo(window(), QPoint(0, 0));
            for (const QRect& r : event->region()) runs_->fill(*store, at, r);
            return;
        }
        // A grab, a print, or the check against drawing the picture whole.
        painter.setClipRegion(event->region());
        painter.drawImage(QPointF(0, 0), runs_->image());
        return;
    }
    if (!LabelWidget::caching(window())) {
        painter.setClipRegion(event->region());
        painter.drawPixmap(QPointF(0, 0), cache_);
        return;
    }
    // A rectangle at a time: under a clip of several rectangles Qt blends
    // line by line and hands the lines of a tall region to worker threads,
    // which costs more than the copy itself.
    for (const QRect& r : event->region()) {
        painter.setClipRect(r);
        painter.drawPixmap(QPointF(0, 0), cache_);
    }
}

void PictureWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (stretch_) {
        cache_ = QPixmap();
        runs_.reset();
    }
}

}  // namespace pm48::app
