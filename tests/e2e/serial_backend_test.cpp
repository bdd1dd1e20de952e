// The QSerialPort backend on pseudo-terminals: received bytes, writes, the
// open's answers for a missing, held or refused device, the flush at open,
// settings a pseudo-terminal refuses, and a device that hangs up. The meaning
// of Qt's open errors is in serial_open_error_test.cpp; MSComm on top in
// serial_mscomm_test.cpp.
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt_serial_backend.h"
#include "serial_pty.h"

namespace pm48 {
namespace {

using test::Bytes;
using test::Pty;
using test::waitFor;

// Most tests here open with these settings; the accepted-settings table repeats them as its first
// case.
const LineSettings kMeterLine{19200, 'N', 8, "1"};

// A backend with every event it raises counted and every byte it gives kept.
struct Watched {
    // The handler below captures this and uses each of these members, so a Watched must stay where
    // it was built. The backend is declared first because the subscription is made from it, and
    // the subscription, declared last, is destroyed before it.
    QtSerialBackend backend;
    int received = 0;
    int gone = 0;
    Bytes bytes;
    Subscription listening = backend.listen([this](SerialEvent e) {
        if (e.kind == SerialEvent::Kind::Received) {
            ++received;
            // One event may stand for many bytes, so the handler drains the backend each time and
            // appends. The order of arrival is kept however the bytes were split up.
            auto got = backend.readAll();
            bytes.insert(bytes.end(), got.begin(), got.end());
        } else if (e.kind == SerialEvent::Kind::DeviceGone) {
            ++gone;
        }
    });
    // Waits on the byte total and not on the number of events, since a burst may come in several
    // pieces.
    bool receiveAtLeast(std::size_t n) {
        return waitFor([&] { return bytes.size() >= n; });
    }
};

Bytes pattern(std::size_t n) {
    Bytes b(n);
    // Without i / 256 the low byte would repeat every 256 places, because 7 * 256 is 0 modulo 256.
    // With it, index 0 gives 0 and index 256 gives 1793, which is stored as 1, so a lost or
    // swapped 256-byte block shows.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return b;
}

struct Burst {
    const char* name;
    Bytes bytes;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Burst. A
// failure then prints the case name and not thousands of bytes.
void PrintTo(const Burst& b, std::ostream* os) { *os << b.name; }

class ReceivedBytes : public ::testing::TestWithParam<Burst> {};

TEST_P(ReceivedBytes, arriveAsReceiveEventsAndReadAllGivesThemExactly) {
    Pty pty;
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    pty.send(GetParam().bytes);
    ASSERT_TRUE(w.receiveAtLeast(GetParam().bytes.size()));
    // The number of events depends on how the system splits the burst, so only the lower limit is
    // fixed.
    EXPECT_GE(w.received, 1);
    EXPECT_EQ(w.bytes, GetParam().bytes);
    // The handler has already read everything, so a second read must find nothing left over.
    EXPECT_TRUE(w.backend.readAll().empty());
}

// The first case carries 0x0A, 0x0D, 0x03, 0x11 and 0x13, which a terminal in its usual mode may
// translate, act on or swallow. They arrive unchanged only when the port runs raw and without
// software flow control.
INSTANTIATE_TEST_SUITE_P(Serial, ReceivedBytes,
                         ::testing::Values(Burst{"frameHeaderAndControlBytes", {0xFA, 0xFC, 0x00, 0x0A, 0x0D, 0x11, 0x13, 0x03, 0xFF}},
                                           Burst{"fourKiBBurst", pattern(4096)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtSerialBackend, bytesSentBeforeTheOpenAreGoneAfterIt) {
    Pty pty;
    pty.send({'o', 'l', 'd'});
    // The old bytes must be waiting in the device before the open. Otherwise they could arrive
    // after the flush and the result would depend on timing.
    ASSERT_TRUE(pty.waitForPendingInput());
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    pty.send({'n', 'e', 'w'});
    ASSERT_TRUE(w.receiveAtLeast(3));
    // Had the old bytes survived, they would stand first here, so waiting for three bytes is
    // enough to catch them.
    EXPECT_EQ(w.bytes, (Bytes{'n', 'e', 'w'}));
}

TEST(QtSerialBackend, writeReachesTheDeviceWhole) {
    Pty pty;
    QtSerialBackend backend;
    ASSERT_EQ(backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    const Bytes command{0x7E, 0x5F, 0x02};
    ASSERT_TRUE(backend.write(command));
    EXPECT_EQ(pty.receive(command.size()), command);
}

// Covers both closed states: a backend that was never opened and one closed after a successful
// open.
TEST(QtSerialBackend, writeIsRefusedWhenThePortIsClosed) {
    Pty pty;
    QtSerialBackend backend;
    const Bytes command{0x7E, 0x5F, 0x02};
    EXPECT_FALSE(backend.write(command));
    ASSERT_EQ(backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    backend.close();
    EXPECT_FALSE(backend.isOpen());
    EXPECT_FALSE(backend.write(command));
}

TEST(QtSerialBackend, openOfAMissingDeviceSaysMissing) {
    QtSerialBackend backend;
    EXPECT_EQ(backend.open("/dev/pm48-no-such-device", kMeterLine), OpenStatus::Missing);
    EXPECT_FALSE(backend.isOpen());
}

TEST(QtSerialBackend, aDeviceAnotherPortHoldsIsInUseUntilItLetsGo) {
    Pty pty;
    QSerialPort other(QString::fromStdString(pty.path()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
    QtSerialBackend backend;
    // The same backend is refused here and succeeds below, so a failed open must leave it fit for
    // another try.
    EXPECT_EQ(backend.open(pty.path(), kMeterLine), OpenStatus::InUse);
    EXPECT_FALSE(backend.isOpen());
    other.close();
    EXPECT_EQ(backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
}

// Root opens every device, so as root the open is tried as nobody.
class AsUnprivileged {
public:
    explicit AsUnprivileged(const std::string& path) {
        if (::geteuid() == 0) {
            // Only the effective user changes, which is what lets the destructor switch back to
            // root.
            dropped_ = ::seteuid(kNobody) == 0;
        } else {
            ::chmod(path.c_str(), 0);
        }
    }
    ~AsUnprivileged() {
        if (dropped_) (void)::seteuid(0);
    }
    // False when the process is still root because the switch failed; the file permissions would
    // then stop nothing.
    bool ok() const { return ::geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool dropped_ = false;
};

TEST(QtSerialBackend, aDeviceTheUserMayNotOpenIsDeniedNotInUse) {
    Pty pty;
    // Takes group and other access away, so that nobody has no way in when the test runs as root.
    ASSERT_EQ(::fchmod(pty.slaveFd(), 0600), 0);
    OpenStatus status;
    {
        // The inner scope restores root before the status is checked and the Pty is torn down. A
        // skip returns through the same destructor.
        AsUnprivileged user(pty.path());
        if (!user.ok()) GTEST_SKIP() << "root cannot act as nobody here; the open error table covers it";
        QtSerialBackend backend;
        status = backend.open(pty.path(), kMeterLine);
    }
    EXPECT_EQ(status, OpenStatus::Denied);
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
    // Both bytes have the top bit set: cut to seven bits they would read 7A and 7C, so they show
    // that eight bits still get through after each answer.
    pty.send({0xFA, 0xFC});
    ASSERT_TRUE(w.receiveAtLeast(2));
    EXPECT_EQ(w.bytes, (Bytes{0xFA, 0xFC}));
}

// A pseudo-terminal keeps 8 data bits and no parity whatever it is told, and
// Qt says so for some of these with UnsupportedOperationError.
INSTANTIATE_TEST_SUITE_P(
    Serial, PseudoTerminalSettings,
    ::testing::Values(Setting{"theMeterLine", {19200, 'N', 8, "1"}, true},
                      Setting{"otherBaudAndStopBits", {115200, 'N', 8, "2"}, true},
                      Setting{"evenParity", {9600, 'E', 8, "1"}, true},
                      Setting{"sevenDataBits", {9600, 'N', 7, "1"}, true},
                      Setting{"oddParitySixBits", {9600, 'O', 6, "1.5"}, true},
                      Setting{"markParityFiveBits", {9600, 'M', 5, "1"}, true},
                      Setting{"spaceParity", {9600, 'S', 8, "1"}, true},
                      Setting{"fourDataBitsNoDriverHas", {9600, 'N', 4, "1"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// How often the event loop woke during a run of ms milliseconds: a port that
// keeps reporting errors wakes it without end.
int wakeUpsDuring(int ms) {
    int wakes = 0;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // The lambda refers to a local counter and the dispatcher outlives this call, so the
    // connection must be cut before returning.
    auto conn = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakes; });
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(conn);
    return wakes;
}

TEST(QtSerialBackend, aHangUpGivesOneDeviceGoneAndTheLoopGoesQuiet) {
    Pty pty;
    Watched w;
    ASSERT_EQ(w.backend.open(pty.path(), kMeterLine), OpenStatus::Opened);
    pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return w.gone > 0; }));
    EXPECT_FALSE(w.backend.isOpen());
    // The gone count is checked only after these 200 ms, so a late second event would be caught as
    // well. The limit of 100 allows an average of one wake-up every 2 ms, while a spinning loop
    // wakes far more often.
    const int wakes = wakeUpsDuring(200);
    EXPECT_EQ(w.gone, 1);
    EXPECT_EQ(w.received, 0);
    EXPECT_LT(wakes, 100) << "the event loop spins after the hang-up";
}

}  // namespace
}  // namespace pm48
