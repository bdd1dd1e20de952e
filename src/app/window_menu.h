// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own menu, opened by a right click anywhere on the window but
// the key Image2, whose mouse events, the right button's too, stay the
// meter's; and from the keyboard by the Menu key or Shift+F10, as a desktop's
// context menus are. Whoever adds a feature to the window adds its entries
// here; each entry's shortcut works in the whole window and is shown in the
// menu. "About PM-48" and "Quit" close the menu, below every feature's entries.
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <functional>

#include "app/view/view.h"

namespace pm48::app {

class WindowMenu : public QObject {
    Q_OBJECT
public:
    explicit WindowMenu(View& view);

    // An entry after the others, above About and Quit; its shortcut works in the whole window.
    QAction* addEntry(const QString& text, const QKeySequence& shortcut, std::function<void()> run);
    void addSeparator();
    QMenu& menu() { return menu_; }
    // Opens the menu at a point of the view, as a right click there does.
    void popUp(const QPoint& atInView);
    // Opens it as the keyboard does: at the widget with the focus.
    void popUpFromKeyboard();

    QAction* aboutAction = nullptr;
    QAction* quitAction = nullptr;

private:
    QAction* makeEntry(const QString& text, const QKeySequence& shortcut, std::function<void()> run, QAction* before);

    View& view_;
    QMenu menu_;
    QAction* closing_;  // the separator above About and Quit
};

}  // namespace pm48::app
