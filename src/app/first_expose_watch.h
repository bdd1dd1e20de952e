// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells once when a window is first on the screen (its first expose).
#include <QObject>
#include <functional>

class QWindow;

namespace pm48::app {

class FirstExposeWatch : public QObject {
    Q_OBJECT
public:
    FirstExposeWatch(QWindow* window, std::function<void()> onFirstExpose);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onFirstExpose_;
};

}  // namespace pm48::app
