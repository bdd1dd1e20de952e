// SPDX-License-Identifier: GPL-3.0-or-later
// The chart tests' main: a QApplication off screen, with settings (the
// folder the chart's dialogs remember) in a folder of the tests' own, then
// the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed
    // Never the user's own settings.
    const QString config =
        QDir::tempPath() + QStringLiteral("/pm48-chart-tests-%1").arg(QCoreApplication::applicationPid());
    QDir(config).removeRecursively();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    QDir(config).removeRecursively();
    return status;
}
