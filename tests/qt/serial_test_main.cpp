// SPDX-License-Identifier: GPL-3.0-or-later
// The serial tests need a QCoreApplication: QSerialPort works through its
// event loop.
#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
