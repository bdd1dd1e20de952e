// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view/key_widget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pm48::app {

KeyWidget::KeyWidget(Image& key, QWidget* parent) : QWidget(parent), key_(key) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Every press of every button is the meter's: none may open a menu, the
    // window's own or one behind the key.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void KeyWidget::run(const std::function<void()>& handler) {
    if (handler) handler();
}

void KeyWidget::clickOnce() {
    run(key_.onMouseDown);
    run(key_.onMouseUp);
    run(key_.onClick);
}

void KeyWidget::showFocusRing(bool shown) {
    if (shown == focusRing_) return;
    focusRing_ = shown;
    update();
}

void KeyWidget::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) showFocusRing(true);
    QWidget::focusInEvent(event);
}

void KeyWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    showFocusRing(false);
    afterDoubleClick_ = false;
    run(key_.onMouseDown);
}

void KeyWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    run(key_.onMouseUp);
    // A click when the last button held comes up over the key; the release
    // that ends a double click brings none.
    bool lastButton = event->buttons() == Qt::NoButton;
    if (lastButton && !afterDoubleClick_ && rect().contains(event->position().toPoint())) run(key_.onClick);
    if (lastButton) afterDoubleClick_ = false;
}

void KeyWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not QWidget's default, which would take the second press as a press.
    event->accept();
    afterDoubleClick_ = true;
    run(key_.onDblClick);
}

void KeyWidget::keyPressEvent(QKeyEvent* event) {
    showFocusRing(true);
    bool activates = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!activates || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat()) clickOnce();
}

void KeyWidget::paintEvent(QPaintEvent*) {
    if (!hasFocus() || !focusRing_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Highlight), 1.5, Qt::DotLine);
    p.setPen(pen);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

}  // namespace pm48::app
