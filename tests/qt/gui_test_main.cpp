// SPDX-License-Identifier: GPL-3.0-or-later
// The real-time driver's tests deliver input events, which need a
// QGuiApplication; on Qt's offscreen platform no display is needed.
#include <gtest/gtest.h>
#include <QGuiApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
