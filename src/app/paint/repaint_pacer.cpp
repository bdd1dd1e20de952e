// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/paint/repaint_pacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace pm48::app {

// Gathers repaint requests into one pending rectangle per widget and passes them to
// QWidget::update() from a single-shot timer. request() starts the timer only when it is not
// running, and flush() empties the list and restarts the clock from which the next delay is worked
// out.
RepaintPacer& RepaintPacer::instance() {
    static RepaintPacer* pacer = new RepaintPacer;  // lives as long as the program
    return *pacer;
}

RepaintPacer::RepaintPacer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &RepaintPacer::flush);
}

int RepaintPacer::frameMs() const {
    QScreen* s = QGuiApplication::primaryScreen();
    double hz = s ? s->refreshRate() : 60.0;
    // Put as a negation so that a NaN rate also falls back to 60 Hz, which gives 17 ms.
    if (!(hz >= 10.0 && hz <= 500.0)) hz = 60.0;
    return std::max(1, static_cast<int>(std::lround(1000.0 / hz)));
}

void RepaintPacer::request(QWidget* widget, const QRect& rect) {
    if (!widget || rect.isEmpty()) return;
    auto it = std::find_if(pending_.begin(), pending_.end(), [widget](const Pending& p) { return p.widget == widget; });
    // The union is the bounding rectangle, so two small changes far apart also repaint what lies
    // between them.
    if (it != pending_.end()) it->rect = it->rect.united(rect);
    else pending_.push_back({widget, rect});
    if (timer_.isActive()) return;
    // Right away when the last repaint is a display frame ago or more, else at
    // the end of that frame.
    qint64 since = sinceFlush_.isValid() ? sinceFlush_.elapsed() : frameMs();
    // With 17 ms frames, 5 ms after a flush the wait is 12 ms; before the first flush it is 0.
    timer_.start(static_cast<int>(std::max<qint64>(0, frameMs() - since)));
}

QRect RepaintPacer::pendingFor(const QWidget* widget) const {
    for (const Pending& p : pending_)
        if (p.widget == widget) return p.rect;
    return {};
}

void RepaintPacer::flush() {
    timer_.stop();
    std::vector<Pending> now;
    // The list is taken out first, so a request made during the loop goes into a fresh one and
    // cannot disturb the iteration.
    now.swap(pending_);
    for (const Pending& p : now)
        if (p.widget) p.widget->update(p.rect);
    sinceFlush_.start();
}

}  // namespace pm48::app
