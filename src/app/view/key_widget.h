// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen key Image2. Qt's mouse events become the key's events in the
// order its handlers expect, for every mouse button: a click is press,
// release, click; a double click is press, release, click, double click,
// release, where the second press arrives only as the double click and the
// last release brings no second click. Space or Enter works the key as a
// click of the mouse does. The meter panel paints the key's picture behind
// it; the key itself paints only its focus ring.
#include <QWidget>
#include <functional>

#include "shell/controls.h"

namespace pm48::app {

class KeyWidget : public QWidget {
    Q_OBJECT
public:
    KeyWidget(Image& key, QWidget* parent = nullptr);

    // A whole click at once: press, release, click (the keyboard and the
    // accessibility press action).
    void clickOnce();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static void run(const std::function<void()>& handler);
    void showFocusRing(bool shown);
    Image& key_;
    bool afterDoubleClick_ = false;
    // The focus ring shows once the keyboard is in use, not for the mouse.
    bool focusRing_ = false;
};

}  // namespace pm48::app
