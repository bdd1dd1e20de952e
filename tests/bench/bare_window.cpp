// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for pm48's start-up (bench/load.sh): a bare Qt window with one
// label of CJK text in the font pm48's prompts stand in with, timed as pm48
// times itself with PM48_STARTUP_TIMING, from the top of main to the window's
// first expose. PM48_QUIT_AFTER_MS ends it that long after.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstExpose : public QObject {
public:
    FirstExpose(QElapsedTimer& since, int quitAfterMs) : since_(since), quitAfterMs_(quitAfterMs) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !told_ && static_cast<QWindow*>(watched)->isExposed()) {
            told_ = true;
            std::fprintf(stderr, "bare window: first window after %lld ms\n", static_cast<long long>(since_.elapsed()));
            QTimer::singleShot(quitAfterMs_, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QElapsedTimer& since_;
    int quitAfterMs_;
    bool told_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer since;
    since.start();
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("正在检测端口："));
    label.setFont(QFont(QStringLiteral("Noto Serif CJK SC"), 9));
    label.resize(163, 246);
    const char* quit = std::getenv("PM48_QUIT_AFTER_MS");
    FirstExpose watch(since, quit ? std::atoi(quit) : 300);
    label.winId();
    label.windowHandle()->installEventFilter(&watch);
    label.show();
    return app.exec();
}
