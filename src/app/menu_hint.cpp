// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_hint.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QToolButton>

#include "app/message_place.h"
#include "app/view/view.h"
#include "app/window_menu.h"

namespace pm48::app {

const char* const MenuHint::usedKey = "hints/windowMenuUsed";

MenuHint::MenuHint(View& view, Program& program, WindowMenu& menu, QSettings& settings)
    : QFrame(&view), view_(view), settings_(settings) {
    setObjectName(QStringLiteral("menuHint"));
    setFont(QApplication::font());  // the desktop's: a note about the window, not part of the meter
    // A tooltip's colours.
    setStyleSheet(
        QStringLiteral("#menuHint { background-color: #FFFFE1; border: 1px solid #767676; border-radius: 3px; }"
                       "#menuHint QLabel { color: #000000; }"));
    text_ =
        new QLabel(tr("Right-click the window, or press Shift+F10, to record the readings or open the chart."), this);
    text_->setWordWrap(true);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("✕"));
    close->setToolTip(tr("Dismiss"));
    close->setAutoRaise(true);
    // The focus stays on the key Image2.
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &MenuHint::dismiss);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 2, 2);
    row->addWidget(text_, 1);
    row->addWidget(close, 0, Qt::AlignTop);
    hide();

    connect(&menu.menu(), &QMenu::aboutToShow, this, &MenuHint::dismiss);
    view_.installEventFilter(this);
    frames_ = program.frameAccepted.subscribe([this, &program, close](const protocol::FrameBody&) {
        if (offered_ || !program.form.state.meterViewShown) return;
        offered_ = true;
        if (settings_.value(QLatin1String(usedKey)).toBool() || errorShown(view_)) return;
        // Named when first shown: an accessible name set before the window
        // is up starts Qt's accessibility bridge (a session bus connection)
        // ahead of the first window.
        close->setAccessibleName(tr("Dismiss"));
        show();
        raise();
        place();
    });
}

QString MenuHint::text() const { return text_->text(); }

void MenuHint::dismiss() {
    offered_ = true;
    hide();
    if (settings_.value(QLatin1String(usedKey)).toBool()) return;
    settings_.setValue(QLatin1String(usedKey), true);
    settings_.sync();
}

void MenuHint::place() {
    const QRect at = messagePlace(view_, heightForWidth(messagePlace(view_, 0).width()));
    setGeometry(at);
}

bool MenuHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::Resize && !isHidden()) place();
    return QFrame::eventFilter(watched, event);
}

}  // namespace pm48::app
