// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's backing store, when it is an image a widget can read back or
// write into directly (the xcb and offscreen platforms keep one in memory).
#include <QBackingStore>
#include <QImage>
#include <QWidget>

namespace pm48::app {

inline QImage* backingStoreImage(QWidget* w) {
    QBackingStore* store = w->window()->backingStore();
    return store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
}

}  // namespace pm48::app
