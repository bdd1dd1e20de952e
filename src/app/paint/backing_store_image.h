// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's backing store, when it is an image a widget can read back or
// write into directly (the xcb and offscreen platforms keep one in memory)
// and the widget's painter paints into it: not for a grab or a print.
#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace pm48::app {

inline QImage* backingStoreImage(QWidget* w, const QPainter& painter) {
    QBackingStore* store = w->window()->backingStore();
    auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    return image && painter.paintEngine() && painter.paintEngine()->paintDevice() == image ? image : nullptr;
}

}  // namespace pm48::app
