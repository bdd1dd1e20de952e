// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_menu.h"

#include <QAction>
#include <QShortcut>

#include "app/about_box.h"

namespace pm48::app {

WindowMenu::WindowMenu(View& view) : QObject(&view), view_(view), menu_(&view) {
    view_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&view_, &QWidget::customContextMenuRequested, this, &WindowMenu::popUp);
    // Qt leaves both keys to the program; on X11 the Menu key also comes as
    // a context-menu event to the focus, which the key Image2 refuses.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
        new QShortcut(keys, &view_, this, &WindowMenu::popUpFromKeyboard, Qt::WindowShortcut);

    closing_ = menu_.addSeparator();
    aboutAction = makeEntry(
        tr("About PM-48"), {}, [this] { showAbout(view_); }, nullptr);
    // As closing the window does: a recording ends complete. Ctrl+Q as on
    // every Linux desktop, whatever the platform's theme names for Quit.
    quitAction = makeEntry(
        tr("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { view_.close(); }, nullptr);
}

QAction* WindowMenu::makeEntry(const QString& text, const QKeySequence& shortcut, std::function<void()> run,
                               QAction* before) {
    auto* action = new QAction(text, &menu_);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    menu_.insertAction(before, action);  // nullptr: at the end
    view_.addAction(action);             // the shortcut works while the menu is closed
    return action;
}

QAction* WindowMenu::addEntry(const QString& text, const QKeySequence& shortcut, std::function<void()> run) {
    return makeEntry(text, shortcut, std::move(run), closing_);
}

void WindowMenu::addSeparator() { menu_.insertSeparator(closing_); }

void WindowMenu::popUp(const QPoint& atInView) {
    if (menu_.isVisible()) return;  // the Menu key can come both as a key and as a context-menu event
    menu_.popup(view_.mapToGlobal(atInView));
}

void WindowMenu::popUpFromKeyboard() {
    const QWidget* focus = view_.focusWidget();
    const bool inSight = focus && focus != &view_ && focus->isVisible() &&
                         view_.rect().contains(focus->mapTo(&view_, focus->rect().center()));
    popUp(inSight ? focus->mapTo(&view_, focus->rect().center()) : view_.rect().center());
}

}  // namespace pm48::app
