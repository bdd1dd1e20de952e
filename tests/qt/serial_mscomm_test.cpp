// SPDX-License-Identifier: GPL-3.0-or-later
// MSComm1 on the QSerialPort backend with the port map pointing at a
// pseudo-terminal: the meter's settings text, settings refused at the open,
// the open's own read of Input, and an unplug closing the port. The control's own rules are the scenario
// tests' business.
#include <gtest/gtest.h>

#include "platform/mscomm.h"
#include "qt/qt_serial_backend.h"
#include "serial_pty.h"

namespace pm48 {
namespace {

using test::Bytes;
using test::Pty;
using test::waitFor;

struct OnPty {
    Pty pty;
    QtSerialBackend backend;
    MSComm comm{backend, PortMap({pty.path()})};
    int comms = 0;
    int gone = 0;
    Bytes input;

    OnPty() {
        comm.onComm = [this] {
            auto got = comm.input();
            input.insert(input.end(), got.begin(), got.end());
            ++comms;
        };
        comm.onDeviceGone = [this] { ++gone; };
    }
    // As the window's open does it.
    void open() {
        ASSERT_EQ(comm.setCommPort(1), comm_error::kNone);
        ASSERT_EQ(comm.setSettings("19200,N,8,1"), comm_error::kNone);
        comm.setRThreshold(1);
        comm.setInputMode(1);
        ASSERT_EQ(comm.setPortOpen(true), comm_error::kNone);
    }
};

TEST(MSCommOnQtSerial, theMeterSettingsAreTakenByAnOpenPort) {
    OnPty p;
    p.open();
    EXPECT_EQ(p.comm.setSettings("19200,N,8,1"), comm_error::kNone);
    EXPECT_EQ(p.comm.settings(), "19200,N,8,1");
}

// The control takes any well-formed text while the port is closed; only the
// device can refuse it, at the open.
TEST(MSCommOnQtSerial, settingsTheDeviceRefusedAtTheOpenAreNotReportedAsItsOwn) {
    OnPty p;
    ASSERT_EQ(p.comm.setCommPort(1), comm_error::kNone);
    ASSERT_EQ(p.comm.setSettings("19200,N,4,1"), comm_error::kNone);
    ASSERT_EQ(p.comm.setPortOpen(true), comm_error::kNone);
    EXPECT_TRUE(p.comm.portOpen());
    EXPECT_EQ(p.comm.settings(), p.backend.lineSettings().text());
    EXPECT_EQ(p.comm.settings(), "9600,N,8,1");
}

TEST(MSCommOnQtSerial, inputAfterTheOpenHoldsNothingTheMeterSentBefore) {
    OnPty p;
    p.pty.send({0xFA, 0xFC, 0x01, 0x02});
    ASSERT_TRUE(p.pty.waitForPendingInput());
    p.open();
    EXPECT_TRUE(p.comm.input().empty());
    p.pty.send({0x7B});
    ASSERT_TRUE(waitFor([&] { return !p.input.empty(); }));
    EXPECT_EQ(p.input, Bytes{0x7B});
    EXPECT_EQ(p.comm.commEvent(), kCommEventReceive);
}

TEST(MSCommOnQtSerial, anUnpluggedDeviceClosesThePortOnce) {
    OnPty p;
    p.open();
    p.pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return p.gone > 0; }));
    EXPECT_FALSE(p.comm.portOpen());
    EXPECT_FALSE(p.backend.isOpen());
    EXPECT_EQ(p.gone, 1);
    EXPECT_EQ(p.comms, 0);
}

}  // namespace
}  // namespace pm48
