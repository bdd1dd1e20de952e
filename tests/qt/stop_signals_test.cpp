// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that end pm48 and pm48-log reach their event loop; one that was
// ignored when the program started (SIGHUP under nohup) stays ignored; and
// the signals are as they were once it is gone.
#include <signal.h>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>

#include "qt/stop_signals.h"

namespace pm48 {
namespace {

void (*handlerOf(int sig))(int) {
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    return now.sa_handler;
}

TEST(StopSignals, aSignalReachesTheEventLoopAnIgnoredOneStaysIgnored) {
    int argc = 1;
    char name[] = "pm48_stop_signals_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ::signal(SIGHUP, SIG_IGN);
    {
        StopSignals stops{SIGUSR1, SIGHUP};
        int requests = 0;
        QObject::connect(&stops, &StopSignals::stopRequested, [&] { ++requests; });
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);

        ::raise(SIGUSR1);  // the default would end this test program
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests > 0; }));
        ::raise(SIGHUP);
        QCoreApplication::processEvents();
        EXPECT_EQ(requests, 1);
    }
    EXPECT_EQ(handlerOf(SIGUSR1), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace pm48
