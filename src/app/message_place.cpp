// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_place.h"

#include <algorithm>

#include "app/view/view.h"

namespace pm48::app {

// Left edge and width do not depend on the height, so MenuHint::place asks with 0 for the width,
// wraps its text to it, then asks again.
QRect messagePlace(const View& view, int height) {
    const int margin = 6;
    const QWidget* panel = view.widgetFor("Frame5");
    const QRect picture = view.placeOf("Image3");
    if (panel && !picture.isEmpty() && !panel->isHidden()) {
        // Centred on the link picture, to its right, as the banner's caption is.
        const int top = std::max(picture.top(), 0), bottom = std::min(picture.bottom(), view.height() - 1);
        // QRect's bottom is inclusive, hence the + 1: a picture on rows 10 to 49 gives 40 rows,
        // and a 20-pixel message starts at row 20.
        const int h = std::min(height, bottom - top + 1);
        const int left = picture.right() + 1 + margin;
        return QRect(left, top + (bottom - top + 1 - h) / 2, view.width() - margin - left, h);
    }
    const int h = std::min(height, view.height() - 2 * margin);
    return QRect(margin, view.height() - h - margin, view.width() - 2 * margin, h);
}

namespace {
const char* const errorProperty = "pm48ErrorMessage";
}

void markAsError(QWidget& message) { message.setProperty(errorProperty, true); }

bool errorShown(const View& view) {
    for (const QObject* child : view.children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        // isHidden, unlike isVisible, does not depend on the window itself being on screen yet.
        if (w && !w->isHidden() && w->property(errorProperty).toBool()) return true;
    }
    return false;
}

}  // namespace pm48::app
