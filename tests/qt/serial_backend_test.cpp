// SPDX-License-Identifier: GPL-3.0-or-later
// What only the QSerialPort backend does, on pseudo-terminals: a burst larger
// than one read, a frame in pieces that wakes the program once (the line
// asked for what the frame lacks) and a short one handed on all the same, the
// bound on what waits to be sent, a held device that is let go, the settings a pseudo-terminal
// keeps whatever it is told, and a hang-up that leaves the event loop quiet.
// What every backend answers is in serial_backend_cases_test.cpp, the meaning
// of Qt's open errors in serial_open_error_test.cpp, MSComm on top in
// serial_mscomm_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSerialPort>

#include <sys/ioctl.h>
#include <termios.h>
#include <cstdio>
#include <optional>

#include "protocol/frame.h"
#include "qt/qt_serial_backend.h"
#include "serial_lock/port_holder.h"
#include "serial_pty.h"

namespace pm48 {
namespace {

using test::Bytes;
using test::Pty;
using test::waitFor;

const LineSettings kMeterLine{19200, 'N', 8, "1"};

// A backend with every event it raises counted and every byte it gives kept.
struct Watched {
    QtSerialBackend backend;
    int received = 0;
    int gone = 0;
    Bytes bytes;
    Subscription listening = backend.listen([this](SerialEvent e) {
        if (e.kind == SerialEvent::Kind::Received) {
            ++received;
            auto got = backend.readAll();
            bytes.insert(bytes.end(), got.begin(), got.end());
        } else if (e.kind == SerialEvent::Kind::DeviceGone) {
            ++gone;
        }
    });
    bool receiveAtLeast(std::size_t n) {
        return waitFor([&] { return bytes.size() >= n; });
    }
};

Bytes pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return b;
}

TEST(QtSerialBackend, aFourKiBBurstArrivesAsReceiveEventsAndReadAllGivesItExactly) {
    Pty pty;
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    const Bytes burst = pattern(4096);
    pty.send(burst);
    ASSERT_TRUE(w.receiveAtLeast(burst.size()));
    EXPECT_GE(w.received, 1);
    EXPECT_EQ(w.bytes, burst);
    EXPECT_TRUE(w.backend.readAll().empty());
}

// What the line holds that nobody has read, and what it waits for before it
// is readable.
int waitingOn(const Pty& pty) {
    int n = -1;
    return ::ioctl(pty.slaveFd(), FIONREAD, &n) == 0 ? n : -1;
}

int askedOf(const Pty& pty) {
    termios tio{};
    return ::tcgetattr(pty.slaveFd(), &tio) == 0 ? tio.c_cc[VMIN] : -1;
}

Bytes meterFrame() {
    const protocol::LineFrame f = protocol::buildLine({{"volt", 1234}, {"time", 61}});
    return {f.begin(), f.end()};
}

TEST(QtSerialBackend, aFrameInPiecesWakesTheProgramOnce) {
    Pty pty;
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    EXPECT_EQ(askedOf(pty), 52) << "a whole frame while the header is hunted";
    const Bytes frame = meterFrame();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int before = w.received;
        w.bytes.clear();
        // Two pieces of the frame wait on the line, unread.
        pty.send(Bytes(frame.begin(), frame.begin() + 7));
        pty.send(Bytes(frame.begin() + 7, frame.begin() + 30));
        ASSERT_TRUE(waitFor([&] { return waitingOn(pty) == 30; }));
        EXPECT_EQ(w.received, before);
        pty.send(Bytes(frame.begin() + 30, frame.end()));
        ASSERT_TRUE(w.receiveAtLeast(frame.size()));
        EXPECT_EQ(w.received, before + 1);
        EXPECT_EQ(w.bytes, frame);
    }
    // A frame and a part of the next: the rest of that one is asked for.
    Bytes more = frame;
    more.insert(more.end(), frame.begin(), frame.begin() + 20);
    w.bytes.clear();
    pty.send(more);
    ASSERT_TRUE(w.receiveAtLeast(more.size()));
    EXPECT_EQ(askedOf(pty), 32);
    EXPECT_EQ(w.backend.askedFor(), 32);
}

TEST(QtSerialBackend, aShortFrameIsHandedOnAllTheSame) {
    Pty pty;
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    const Bytes frame = meterFrame();
    const Bytes start(frame.begin(), frame.begin() + 10);
    pty.send(start);
    ASSERT_TRUE(w.receiveAtLeast(start.size())) << "ten bytes of a frame, and then nothing";
    EXPECT_EQ(w.bytes, start);
    // The rest, and it is a frame again.
    pty.send(Bytes(frame.begin() + 10, frame.end()));
    ASSERT_TRUE(w.receiveAtLeast(frame.size()));
    EXPECT_EQ(w.bytes, frame);
    EXPECT_EQ(askedOf(pty), 52);
}

// Writes are queued and go out only while the event loop runs, so writing
// without running it is a line that cannot keep up.
TEST(QtSerialBackend, whatWaitsToBeSentIsBoundedAndTheRefusalEndsWhenTheLineCatchesUp) {
    Pty pty;
    QtSerialBackend backend;
    ASSERT_EQ(backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    const Bytes chunk = pattern(1000);
    std::size_t queued = 0;
    while (backend.write(chunk)) {
        queued += chunk.size();
        ASSERT_LE(queued, static_cast<std::size_t>(QtSerialBackend::kMaxPendingWrite));
    }
    EXPECT_GT(queued + chunk.size(), static_cast<std::size_t>(QtSerialBackend::kMaxPendingWrite));
    EXPECT_TRUE(backend.isOpen());
    EXPECT_EQ(pty.receive(queued).size(), queued);
    EXPECT_TRUE(backend.write(chunk));
    EXPECT_FALSE(backend.write(pattern(QtSerialBackend::kMaxPendingWrite + 1))) << "larger than the bound on its own";
}

TEST(QtSerialBackend, aDeviceAnotherPortHoldsIsInUseUntilItLetsGo) {
    Pty pty;
    QSerialPort other(QString::fromStdString(pty.path()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
    QtSerialBackend backend;
    EXPECT_EQ(backend.open(pty.path(), kMeterLine), OpenStatus::InUse);
    EXPECT_FALSE(backend.isOpen());
    other.close();
    EXPECT_EQ(backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
}

// One device reached by two names (a link, as udev makes them, and the
// device's own path) has one owner, whichever name each program is given,
// and the lock says who it is.
TEST(QtSerialBackend, oneDeviceByTwoNamesHasOneOwner) {
    Pty pty;
    const std::string link = ::testing::TempDir() + "pm48-serial-link-" + std::to_string(::getpid());
    std::remove(link.c_str());
    ASSERT_EQ(::symlink(pty.path().c_str(), link.c_str()), 0);
    {
        QtSerialBackend first, second;
        ASSERT_EQ(first.open(pty.path(), kMeterLine), OpenStatus::Opened);
        EXPECT_EQ(second.open(link, kMeterLine), OpenStatus::InUse);
        const std::optional<PortHolder> holder = portHolderOf(link);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->pid, ::getpid());
        EXPECT_EQ(holder->program, QCoreApplication::applicationName().toStdString());
        first.close();
        EXPECT_FALSE(portHolderOf(link));
        ASSERT_EQ(second.open(link, kMeterLine), OpenStatus::Opened);
        EXPECT_EQ(first.open(pty.path(), kMeterLine), OpenStatus::InUse);
    }
    std::remove(link.c_str());
}

TEST(QtSerialBackend, settingsAPseudoTerminalRefusesDoNotFailTheOpen) {
    Pty pty;
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), {9600, 'E', 7, "2"}), OpenStatus::Opened);
    pty.send({0x55});
    ASSERT_TRUE(w.receiveAtLeast(1));
    EXPECT_EQ(w.bytes, Bytes{0x55});
}

struct Setting {
    const char* name;
    LineSettings settings;
    bool taken;
};
void PrintTo(const Setting& s, std::ostream* os) { *os << s.settings.text(); }

class PseudoTerminalSettings : public ::testing::TestWithParam<Setting> {};

TEST_P(PseudoTerminalSettings, configureAnswersAndThePortKeepsWorking) {
    Pty pty;
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    EXPECT_EQ(w.backend.configure(GetParam().settings), GetParam().taken);
    EXPECT_TRUE(w.backend.isOpen());
    EXPECT_EQ(w.gone, 0);
    pty.send({0xFA, 0xFC});
    ASSERT_TRUE(w.receiveAtLeast(2));
    EXPECT_EQ(w.bytes, (Bytes{0xFA, 0xFC}));
}

// A pseudo-terminal keeps 8 data bits and no parity whatever it is told, and
// Qt says so for some of these with UnsupportedOperationError.
INSTANTIATE_TEST_SUITE_P(Serial, PseudoTerminalSettings,
                         ::testing::Values(Setting{"theMeterLine", {19200, 'N', 8, "1"}, true},
                                           Setting{"otherBaudAndStopBits", {115200, 'N', 8, "2"}, true},
                                           Setting{"evenParity", {9600, 'E', 8, "1"}, true},
                                           Setting{"sevenDataBits", {9600, 'N', 7, "1"}, true},
                                           Setting{"oddParitySixBits", {9600, 'O', 6, "1.5"}, true},
                                           Setting{"markParityFiveBits", {9600, 'M', 5, "1"}, true},
                                           Setting{"spaceParity", {9600, 'S', 8, "1"}, true},
                                           Setting{"fourDataBitsNoDriverHas", {9600, 'N', 4, "1"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Passes of the event loop, none of them waiting, until one finds nothing to
// do; nullopt when it never runs out. Something that is always ready (a port
// that keeps reporting errors on a hung-up device) keeps every pass busy,
// however fast the machine.
std::optional<int> passesUntilIdle() {
    constexpr int kEnough = 1000;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 1; pass <= kEnough; ++pass)
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) return pass;
    return std::nullopt;
}

TEST(QtSerialBackend, aHangUpGivesOneDeviceGoneAndTheLoopGoesQuiet) {
    Pty pty;
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return w.gone > 0; }));
    EXPECT_FALSE(w.backend.isOpen());
    const std::optional<int> passes = passesUntilIdle();
    EXPECT_TRUE(passes.has_value()) << "the event loop spins after the hang-up";
    EXPECT_EQ(w.gone, 1);
    EXPECT_EQ(w.received, 0);
}

}  // namespace
}  // namespace pm48
