// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_menu.h"

#include <QAction>

namespace pm48::app {

// Turns a right click on the view into a popup at the matching screen position, and gives each
// entry's action to both menu and view, so one callback serves click and shortcut.
WindowMenu::WindowMenu(View& view) : QObject(&view), view_(view), menu_(&view) {
    view_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&view_, &QWidget::customContextMenuRequested, this, &WindowMenu::popUp);
}

QAction* WindowMenu::addEntry(const QString& text, const QKeySequence& shortcut, std::function<void()> run) {
    // Owned by menu_ and deleted with it; the view's action list only refers to it.
    auto* action = new QAction(text, &menu_);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    menu_.addAction(action);
    view_.addAction(action);  // the shortcut works while the menu is closed
    return action;
}

void WindowMenu::addSeparator() { menu_.addSeparator(); }

void WindowMenu::popUp(const QPoint& atInView) { menu_.popup(view_.mapToGlobal(atInView)); }

}  // namespace pm48::app
