// SPDX-License-Identifier: GPL-3.0-or-later
// The window's periodic transmit on the QSerialPort backend when it outruns
// the line: what waits to be sent stays bounded, and a write refused for that
// is not counted. Timers run in virtual time, so no byte leaves while they
// tick; the pseudo-terminal takes them afterwards. The transmit path's own
// rules are the scenario files' business.
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "program/program.h"
#include "qt/qt_serial_backend.h"
#include "serial_pty.h"

namespace pm48 {
namespace {

using test::Pty;

TEST(TransmitOnPty, periodicTransmitFasterThanTheLineIsBoundedAndCountsOnlyWhatWasTaken) {
    Pty pty;
    QtSerialBackend backend;
    Scheduler scheduler;
    Program program{scheduler, backend, PortMap({pty.path()})};
    program.load();
    scheduler.advance(2000);  // the port search opens COM1
    ASSERT_TRUE(program.MSComm1.portOpen());

    Form1& form = program.form;
    form.chkHexSend.setValue(0);
    form.chkAutoSend.setValue(1);
    form.txtInterval.setText("1");
    form.txtSend.setText(std::string(1000, 'x'));
    form.cmdSend.onClick();
    scheduler.advance(200);  // 200 more sends, the line taking none of them

    const std::int32_t counted = form.state.sentCount;
    EXPECT_GE(counted, QtSerialBackend::kMaxPendingWrite - 1000);
    EXPECT_LE(counted, QtSerialBackend::kMaxPendingWrite);
    EXPECT_TRUE(program.MSComm1.portOpen());
    EXPECT_EQ(pty.receive(static_cast<std::size_t>(counted)).size(), static_cast<std::size_t>(counted));

    // Once the line has caught up a send goes out again, and it is the next
    // thing the meter gets: no refused byte went out behind the count's back.
    form.chkAutoSend.setValue(0);
    form.txtSend.setText("END");
    form.cmdSend.onClick();
    EXPECT_EQ(form.state.sentCount, counted + 3);
    EXPECT_EQ(pty.receive(3), (test::Bytes{'E', 'N', 'D'}));
}

}  // namespace
}  // namespace pm48
