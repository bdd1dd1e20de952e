// SPDX-License-Identifier: GPL-3.0-or-later
// The window's core on the QSerialPort backend, fed over a pseudo-terminal as
// a meter feeds it: frames carrying FA FC inside, met first because the line
// starts in the middle of a frame. Timers run in virtual time; only the bytes
// travel for real. The synchroniser's rules are the scenario files' and the
// unit tables' business.
#include <gtest/gtest.h>

#include "platform/scheduler.h"
#include "program/program.h"
#include "protocol/frame.h"
#include "qt/qt_serial_backend.h"
#include "serial_pty.h"

namespace pm48 {
namespace {

using test::Bytes;
using test::Pty;
using test::waitFor;

struct WindowOnPty {
    Pty pty;
    QtSerialBackend backend;
    Scheduler scheduler;
    Program program{scheduler, backend, PortMap({pty.path()})};

    WindowOnPty() {
        program.load();
        scheduler.advance(2000);  // the port search opens COM1
    }
    std::string shownVolt() const { return program.form.Label8.caption(); }
};

Bytes lineOf(const protocol::FieldValues& values) {
    const protocol::LineFrame line = protocol::buildLine(values);
    return {line.begin(), line.end()};
}

TEST(ReceiveOnPty, framesWithAFalseHeaderInsideAreShownFromTheFirstWholeOne) {
    WindowOnPty w;
    ASSERT_TRUE(w.program.MSComm1.portOpen());
    // An ampere-hour count of 64252 is 00 00 FA FC at frame bytes 25 to 28.
    auto frame = [](int volt) { return lineOf({{"volt", volt}, {"voltPoint", 4}, {"ah", 64252}, {"ahPoint", 5}}); };
    const Bytes first = frame(9999);
    w.pty.send(Bytes(first.begin() + 26, first.end()));  // from frame byte 25 on
    for (int v = 1; v <= 20; ++v) {
        w.pty.send(frame(v));
        const std::string want = "00" + std::string(v < 10 ? "0" : "") + std::to_string(v);
        ASSERT_TRUE(waitFor([&] { return w.shownVolt() == want; })) << "frame " << v << " not shown: " << w.shownVolt();
    }
    EXPECT_EQ(w.program.form.Label18.caption(), "64252AH");
}

}  // namespace
}  // namespace pm48
