// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/qt_serial_backend.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <optional>

#include "serial_lock/port_holder.h"

namespace pm48 {

namespace {

// Unix98 pseudo-terminal slaves (/dev/pts/N).
constexpr unsigned kPtySlaveFirstMajor = 136;
constexpr unsigned kPtySlaveLastMajor = 143;

bool isPseudoTerminal(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const unsigned m = major(st.st_rdev);
    return m >= kPtySlaveFirstMajor && m <= kPtySlaveLastMajor;
}

bool isErrnoText(const QString& text, int code) { return text == qt_error_string(code); }

std::optional<QSerialPort::Parity> parityOf(char letter) {
    switch (letter) {
    case 'N':
        return QSerialPort::NoParity;
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    }
    return std::nullopt;
}

std::optional<QSerialPort::DataBits> dataBitsOf(int bits) {
    switch (bits) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    case 8:
        return QSerialPort::Data8;
    }
    return std::nullopt;  // 4 data bits: no Linux serial driver has them
}

std::optional<QSerialPort::StopBits> stopBitsOf(const std::string& text) {
    if (text == "1") return QSerialPort::OneStop;
    if (text == "1.5") return QSerialPort::OneAndHalfStop;
    if (text == "2") return QSerialPort::TwoStop;
    return std::nullopt;
}

}  // namespace

OpenStatus classifyOpenError(QSerialPort::SerialPortError error, int accessErrno, const QString& errorString) {
    if (error == QSerialPort::DeviceNotFoundError) return OpenStatus::Missing;
    if (error != QSerialPort::PermissionError) return OpenStatus::Failed;
    // Without read and write access the device is refused to the user, whether
    // someone else holds it or not.
    if (accessErrno == EACCES || accessErrno == EPERM) return OpenStatus::Denied;
    if (errorString == QSerialPort::tr("Permission error while locking the device") || isErrnoText(errorString, EBUSY))
        return OpenStatus::InUse;
    if (isErrnoText(errorString, EACCES) || isErrnoText(errorString, EPERM)) return OpenStatus::Denied;
    // No lock file could be made anywhere: nobody holds the device.
    return OpenStatus::Failed;
}

QtSerialBackend::QtSerialBackend(QObject* parent) : QObject(parent) {
    backstop_.setSingleShot(true);
    connect(&backstop_, &QTimer::timeout, this, &QtSerialBackend::backstop);
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        backstopMs_ = kBackstopMs;
        backstop_.start(backstopMs_);
        raise({SerialEvent::Kind::Received, 2});
    });
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialBackend::portError);
}

QtSerialBackend::~QtSerialBackend() { close(); }

std::vector<std::string> QtSerialBackend::systemDevices() {
    std::vector<std::string> out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        out.push_back(info.systemLocation().toStdString());
    return out;
}

OpenStatus QtSerialBackend::open(const std::string& path, const LineSettings& settings) {
    close();
    // With the effective ids, as open() itself checks them.
    const int accessErrno = ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0 ? 0 : errno;
    // Nothing there: known without QSerialPort, which would write, sync and
    // remove a lock file first (start-up tries every listed path).
    if (accessErrno == ENOENT || accessErrno == ENOTDIR) return OpenStatus::Missing;
    // The device itself, not the name given: QSerialPort locks the name it
    // opens, and one device reached by two names (a link and its target)
    // must have one lock, so that a second program cannot share it.
    port_.setPortName(QString::fromStdString(deviceOf(path)));
    // A closed QSerialPort keeps the settings of its last device and applies
    // them on the next open, where a refusal would fail the whole open.
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setParity(QSerialPort::NoParity);
    port_.setDataBits(QSerialPort::Data8);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) return classifyOpenError(port_.error(), accessErrno, port_.errorString());
    pseudoTerminal_ = isPseudoTerminal(static_cast<int>(port_.handle()));
    settings_ = LineSettings{};
    configure(settings);  // refused: the defaults stay, and lineSettings() says so
    // Bytes from before the open never reach the program.
    inCall_ = true;
    port_.clear();
    inCall_ = false;
    frame_.reset();
    asked_ = 0;
    askFor(frame_.lacking());
    backstopMs_ = kBackstopMs;
    backstop_.start(backstopMs_);
    return OpenStatus::Opened;
}

void QtSerialBackend::close() {
    backstop_.stop();
    if (!port_.isOpen()) return;
    inCall_ = true;
    port_.close();
    inCall_ = false;
    pseudoTerminal_ = false;
}

bool QtSerialBackend::configure(const LineSettings& settings) {
    if (!port_.isOpen()) return false;
    if (!parityOf(settings.parity) || !dataBitsOf(settings.dataBits) || !stopBitsOf(settings.stopBits)) return false;
    if (apply(settings)) {
        settings_ = settings;
        return true;
    }
    apply(settings_);
    return false;
}

bool QtSerialBackend::apply(const LineSettings& s) {
    // A pseudo-terminal runs at 8 data bits, no parity, and says so with
    // UnsupportedOperationError; the bytes flow all the same.
    auto taken = [this](bool ok) {
        return ok || (pseudoTerminal_ && port_.error() == QSerialPort::UnsupportedOperationError);
    };
    inCall_ = true;
    bool ok = taken(port_.setBaudRate(s.baud));
    ok = taken(port_.setParity(*parityOf(s.parity))) && ok;
    ok = taken(port_.setDataBits(*dataBitsOf(s.dataBits))) && ok;
    ok = taken(port_.setStopBits(*stopBitsOf(s.stopBits))) && ok;
    inCall_ = false;
    return ok;
}

std::vector<std::uint8_t> QtSerialBackend::readAll() {
    if (!port_.isOpen()) return {};
    const QByteArray bytes = port_.readAll();
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    askFor(frame_.take(out));
    return out;
}

void QtSerialBackend::askFor(std::size_t bytes) {
    const int want = static_cast<int>(std::clamp<std::size_t>(bytes, 1, 255));
    const int fd = static_cast<int>(port_.handle());
    if (want == asked_ || fd < 0) return;
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return;
    // Readable once `want` bytes wait, however long that takes: VTIME 0.
    tio.c_cc[VMIN] = static_cast<cc_t>(want);
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) == 0) asked_ = want;
}

void QtSerialBackend::backstop() {
    const int fd = static_cast<int>(port_.handle());
    if (!port_.isOpen() || fd < 0) return;
    int waiting = 0;
    if (::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) {
        // Fewer came than the frame lacks: readable now, with what there is.
        askFor(1);
        return;
    }
    backstopMs_ = std::min(2 * backstopMs_, kQuietBackstopMs);
    backstop_.start(backstopMs_);
}

bool QtSerialBackend::write(std::span<const std::uint8_t> bytes) {
    if (!port_.isOpen()) return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (port_.bytesToWrite() + size > kMaxPendingWrite) return false;
    return port_.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

void QtSerialBackend::portError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError ||
        error == QSerialPort::UnsupportedOperationError)
        return;
    if (inCall_ || !port_.isOpen()) return;
    // Qt may repeat a read error at every turn of the event loop while the
    // port stays open: close at once, so it cannot spin.
    close();
    raise({SerialEvent::Kind::DeviceGone, 0});
}

}  // namespace pm48
