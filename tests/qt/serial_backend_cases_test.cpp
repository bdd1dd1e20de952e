// SPDX-License-Identifier: GPL-3.0-or-later
// One table of what a serial backend answers, run against the simulated
// backend of the replay and the tests and against the QSerialPort backend on
// pseudo-terminals, so that the two cannot drift apart: opens of free, held,
// refused and absent devices, reads, writes, closes, a device that goes away,
// the settings an open device runs at and settings on a closed port. What only the QSerialPort backend does
// (bursts, the settings a pseudo-terminal keeps, a quiet loop after a
// hang-up) is in serial_backend_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QSerialPort>
#include <map>
#include <memory>

#include "fake/fake_serial.h"
#include "qt/qt_serial_backend.h"
#include "serial_pty.h"

namespace pm48 {
namespace {

using test::AsUnprivileged;
using test::Bytes;
using test::Pty;

const LineSettings kMeterLine{19200, 'N', 8, "1"};
const Bytes kCommand{0x7E, 0x5F, 0x02};

enum class Dev { Free, Busy, Denied, Absent };

// A backend with the devices behind it. Every event the backend raises is
// counted and every byte it receives read at once, as MSComm reads them.
class Rig {
public:
    virtual ~Rig() = default;
    virtual SerialBackend& backend() = 0;
    virtual OpenStatus open(Dev device, const LineSettings& settings = kMeterLine) = 0;
    // False where this machine cannot refuse a device to the test.
    virtual bool canDeny() const { return true; }
    // What the free device buffered before it was opened.
    virtual void leaveInBuffer(const Bytes& bytes) = 0;
    // The free device sends.
    virtual void send(const Bytes& bytes) = 0;
    // What reached the free device, once n bytes have come or the wait is over.
    virtual Bytes written(std::size_t n) = 0;
    // The free device goes away.
    virtual void hangUp() = 0;
    virtual bool waitFor(const std::function<bool()>& done) = 0;

    int received = 0;
    int gone = 0;
    Bytes bytes;

protected:
    Subscription listening_;

    void watch() {
        listening_ = backend().listen([this](SerialEvent e) {
            if (e.kind == SerialEvent::Kind::DeviceGone) {
                ++gone;
            } else if (e.kind == SerialEvent::Kind::Received) {
                ++received;
                Bytes got = backend().readAll();
                bytes.insert(bytes.end(), got.begin(), got.end());
            }
        });
    }
};

// One name a process: QSerialPort takes a lock file named for the device
// before it looks for it, and two tests trying one name at once would see
// each other's lock as a held device.
const std::string kAbsentPath = "/dev/pm48-no-such-device-" + std::to_string(::getpid());

class FakeRig : public Rig {
public:
    FakeRig() {
        fake_.addDevice(path(Dev::Free), FakeSerial::Device::Free);
        fake_.addDevice(path(Dev::Busy), FakeSerial::Device::Busy);
        fake_.addDevice(path(Dev::Denied), FakeSerial::Device::Denied);
        watch();
    }
    SerialBackend& backend() override { return fake_; }
    OpenStatus open(Dev device, const LineSettings& settings) override { return fake_.open(path(device), settings); }
    void leaveInBuffer(const Bytes& b) override { fake_.leaveInBuffer(path(Dev::Free), b); }
    void send(const Bytes& b) override { fake_.deliver(path(Dev::Free), b); }
    Bytes written(std::size_t) override {
        Bytes out;
        for (const SerialWrite& w : fake_.writes())
            if (w.path == path(Dev::Free)) out.insert(out.end(), w.bytes.begin(), w.bytes.end());
        return out;
    }
    void hangUp() override { fake_.unplug(path(Dev::Free)); }
    bool waitFor(const std::function<bool()>& done) override { return done(); }

private:
    static std::string path(Dev d) {
        switch (d) {
        case Dev::Free:
            return "/dev/fake/free";
        case Dev::Busy:
            return "/dev/fake/busy";
        case Dev::Denied:
            return "/dev/fake/denied";
        case Dev::Absent:
            break;
        }
        return kAbsentPath;
    }
    FakeSerial fake_;
};

// Each kind of device is a pseudo-terminal of its own: a held one is open in
// another QSerialPort, a refused one is the test's alone.
class QtRig : public Rig {
public:
    QtRig() { watch(); }
    SerialBackend& backend() override { return backend_; }
    OpenStatus open(Dev device, const LineSettings& settings) override {
        switch (device) {
        case Dev::Free:
            return backend_.open(free_.path(), settings);
        case Dev::Busy: {
            holder_ = std::make_unique<QSerialPort>(QString::fromStdString(held_.path()));
            EXPECT_TRUE(holder_->open(QIODevice::ReadWrite)) << holder_->errorString().toStdString();
            return backend_.open(held_.path(), settings);
        }
        case Dev::Denied: {
            ::fchmod(refused_.slaveFd(), 0600);
            AsUnprivileged user(refused_.path());
            return backend_.open(refused_.path(), settings);
        }
        case Dev::Absent:
            break;
        }
        return backend_.open(kAbsentPath, settings);
    }
    bool canDeny() const override {
        AsUnprivileged user(refused_.path());
        return user.ok();
    }
    void leaveInBuffer(const Bytes& b) override {
        free_.send(b);
        EXPECT_TRUE(free_.waitForPendingInput());
    }
    void send(const Bytes& b) override { free_.send(b); }
    Bytes written(std::size_t n) override { return free_.receive(n); }
    void hangUp() override { free_.hangUp(); }
    bool waitFor(const std::function<bool()>& done) override { return test::waitFor(done); }

private:
    Pty free_;
    Pty held_;
    Pty refused_;
    std::unique_ptr<QSerialPort> holder_;
    QtSerialBackend backend_;
};

struct Case {
    const char* name;
    void (*run)(Rig&);
};

const Case kCases[] = {
    {"aFreeDeviceOpens",
     [](Rig& r) {
         EXPECT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         EXPECT_TRUE(r.backend().isOpen());
     }},
    {"aDeviceAnotherProgramHoldsIsInUse",
     [](Rig& r) {
         EXPECT_EQ(r.open(Dev::Busy), OpenStatus::InUse);
         EXPECT_FALSE(r.backend().isOpen());
     }},
    {"aDeviceTheUserMayNotOpenIsDenied",
     [](Rig& r) {
         if (!r.canDeny()) GTEST_SKIP() << "root cannot act as nobody here";
         EXPECT_EQ(r.open(Dev::Denied), OpenStatus::Denied);
         EXPECT_FALSE(r.backend().isOpen());
     }},
    {"anAbsentDeviceIsMissing",
     [](Rig& r) {
         EXPECT_EQ(r.open(Dev::Absent), OpenStatus::Missing);
         EXPECT_FALSE(r.backend().isOpen());
     }},
    {"aFailedOpenAfterAnOpenLeavesThePortClosed",
     [](Rig& r) {
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         EXPECT_EQ(r.open(Dev::Absent), OpenStatus::Missing);
         EXPECT_FALSE(r.backend().isOpen());
         EXPECT_FALSE(r.backend().write(kCommand));
     }},
    {"receivedBytesRaiseAnEventAndAreReadExactlyOnce",
     [](Rig& r) {
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         const Bytes sent{0xFA, 0xFC, 0x00, 0x0A, 0x0D, 0x11, 0x13, 0xFF};
         r.send(sent);
         ASSERT_TRUE(r.waitFor([&] { return r.bytes.size() >= sent.size(); }));
         EXPECT_GE(r.received, 1);
         EXPECT_EQ(r.bytes, sent);
         EXPECT_TRUE(r.backend().readAll().empty());
     }},
    {"bytesFromBeforeTheOpenAreGoneAfterOneRead",
     [](Rig& r) {
         r.leaveInBuffer({'o', 'l', 'd'});
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         r.backend().readAll();
         r.send({'n', 'e', 'w'});
         ASSERT_TRUE(r.waitFor([&] { return r.bytes.size() >= 3; }));
         EXPECT_EQ(r.bytes, (Bytes{'n', 'e', 'w'}));
     }},
    {"aWriteReachesTheDeviceWhole",
     [](Rig& r) {
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         EXPECT_TRUE(r.backend().write(kCommand));
         EXPECT_EQ(r.written(kCommand.size()), kCommand);
     }},
    {"aClosedPortRefusesWritesAndReadsNothing",
     [](Rig& r) {
         EXPECT_FALSE(r.backend().write(kCommand));
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         r.backend().close();
         EXPECT_FALSE(r.backend().isOpen());
         EXPECT_FALSE(r.backend().write(kCommand));
         EXPECT_TRUE(r.backend().readAll().empty());
     }},
    {"closingAClosedPortDoesNothing",
     [](Rig& r) {
         r.backend().close();
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         r.backend().close();
         r.backend().close();
         EXPECT_FALSE(r.backend().isOpen());
         EXPECT_EQ(r.gone, 0);
         EXPECT_EQ(r.received, 0);
         EXPECT_EQ(r.open(Dev::Free), OpenStatus::Opened);
     }},
    {"aDeviceThatGoesAwayClosesThePortAndSaysSoOnce",
     [](Rig& r) {
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         r.hangUp();
         ASSERT_TRUE(r.waitFor([&] { return r.gone > 0; }));
         EXPECT_EQ(r.gone, 1);
         EXPECT_EQ(r.received, 0);
         EXPECT_FALSE(r.backend().isOpen());
         EXPECT_FALSE(r.backend().write(kCommand));
     }},
    {"configureOnAClosedPortIsRefused",
     [](Rig& r) {
         EXPECT_FALSE(r.backend().configure(kMeterLine));
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         EXPECT_TRUE(r.backend().configure(kMeterLine));
         r.backend().close();
         EXPECT_FALSE(r.backend().configure(kMeterLine));
     }},
    {"anOpenRunsAtTheSettingsItWasGiven",
     [](Rig& r) {
         const LineSettings other{115200, 'N', 8, "2"};
         ASSERT_EQ(r.open(Dev::Free, other), OpenStatus::Opened);
         EXPECT_EQ(r.backend().lineSettings(), other);
     }},
    {"anOpenWithSettingsNoDriverRunsOpensAtTheDefaultsAndSaysSo",
     [](Rig& r) {
         ASSERT_EQ(r.open(Dev::Free, {19200, 'N', 4, "1"}), OpenStatus::Opened);
         EXPECT_EQ(r.backend().lineSettings(), LineSettings{});
     }},
    {"settingsNoDriverRunsAreRefusedAndThePortKeepsWorking",
     [](Rig& r) {
         ASSERT_EQ(r.open(Dev::Free), OpenStatus::Opened);
         EXPECT_FALSE(r.backend().configure({9600, 'N', 4, "1"}));
         EXPECT_EQ(r.backend().lineSettings(), kMeterLine);
         EXPECT_TRUE(r.backend().isOpen());
         r.send({0x55});
         ASSERT_TRUE(r.waitFor([&] { return !r.bytes.empty(); }));
         EXPECT_EQ(r.bytes, Bytes{0x55});
     }},
};

struct Backend {
    const char* name;
    std::unique_ptr<Rig> (*make)();
};

const Backend kBackends[] = {
    {"fake", [] { return std::unique_ptr<Rig>(new FakeRig); }},
    {"qt", [] { return std::unique_ptr<Rig>(new QtRig); }},
};

void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BackendCase : public ::testing::TestWithParam<std::tuple<Backend, Case>> {};

TEST_P(BackendCase, answersAsEveryBackendDoes) {
    auto rig = std::get<0>(GetParam()).make();
    std::get<1>(GetParam()).run(*rig);
}

INSTANTIATE_TEST_SUITE_P(Serial, BackendCase,
                         ::testing::Combine(::testing::ValuesIn(kBackends), ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace pm48
