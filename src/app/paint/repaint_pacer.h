// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Repaints at most once per display frame. Receive events come much faster
// than a screen refreshes when a USB adapter delivers a frame in small pieces;
// each would otherwise repaint what changed in it. Widgets ask for the
// rectangle that changed; the pacer gathers the requests and passes them on
// to Qt together, at the first display frame boundary after the last repaint.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace pm48::app {

class RepaintPacer : public QObject {
    Q_OBJECT
public:
    static RepaintPacer& instance();

    // Repaint this part of the widget at the next display frame.
    void request(QWidget* widget, const QRect& rect);
    // Passes every waiting request on now.
    void flush();
    bool idle() const { return pending_.empty(); }
    // What waits to be repainted of this widget (empty: nothing).
    QRect pendingFor(const QWidget* widget) const;

private:
    RepaintPacer();
    int frameMs() const;

    struct Pending {
        QPointer<QWidget> widget;
        QRect rect;
    };
    std::vector<Pending> pending_;
    QTimer timer_;
    QElapsedTimer sinceFlush_;
};

}  // namespace pm48::app
