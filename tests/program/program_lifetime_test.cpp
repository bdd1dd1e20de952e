// SPDX-License-Identifier: GPL-3.0-or-later
// A Program may end before the scheduler and the serial backend it was built
// on (a test fixture, a front end that rebuilds the window): afterwards no
// tick and no byte reaches anything of it. Under ASan the late tick and byte
// would show a use after free; without it, the counts do.
#include <gtest/gtest.h>

#include <type_traits>

#include "fake/fake_serial.h"
#include "platform/mscomm.h"
#include "platform/scheduler.h"
#include "program/program.h"

namespace {

using namespace pm48;

static_assert(!std::is_copy_constructible_v<MSComm> && !std::is_move_constructible_v<MSComm>,
              "the backend holds a callback into the control");

TEST(ProgramLifetime, aSchedulerAndABackendThatOutliveTheProgramReachNothingOfIt) {
    const std::string port = "/dev/fake/com1";
    Scheduler scheduler;
    FakeSerial serial([&scheduler] { return scheduler.now(); });
    serial.addDevice(port);
    {
        Program program(scheduler, serial, PortMap({port}));
        program.load();
        scheduler.advance(2000);  // the port search opens COM1 and leaves it open
        ASSERT_TRUE(serial.isOpen());
        ASSERT_GT(scheduler.timerCount(), 0u);
        ASSERT_TRUE(serial.hasListeners());
    }
    EXPECT_EQ(scheduler.timerCount(), 0u);
    EXPECT_EQ(scheduler.nextDue(), -1);
    EXPECT_FALSE(serial.hasListeners());
    scheduler.advance(10000);
    serial.deliver(port, {0xFA, 0xFC, 0x00});
    serial.notify(3);
    serial.unplug(port);
}

}  // namespace
