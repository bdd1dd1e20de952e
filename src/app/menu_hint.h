// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's menu is reached by a right click or a key, never seen until
// then: the first time the meter view shows, a short hint says so, with a
// button that dismisses it. Once dismissed, or once the menu has been opened
// at all, it is not shown again, in this run or any later one. It shares its
// place with the error line and gives way to it: while an error is shown, the
// hint waits for a later run.
#include <QFrame>

#include "platform/subscription.h"
#include "program/program.h"

class QLabel;
class QSettings;

namespace pm48::app {

class View;
class WindowMenu;

class MenuHint : public QFrame {
    Q_OBJECT
public:
    // settings: where "used" is remembered between runs.
    MenuHint(View& view, Program& program, WindowMenu& menu, QSettings& settings);

    // Hides the hint for good.
    void dismiss();
    QString text() const;

    static const char* const usedKey;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    View& view_;
    QSettings& settings_;
    QLabel* text_;
    bool offered_ = false;
    Subscription frames_;
};

}  // namespace pm48::app
