// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QTest>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "pty_lock.h"

namespace pm48::test {

Pty::Pty() {
    // On a shared machine a program may still hold the lock of a pseudo-
    // terminal that has gone (it did not see the hang-up); a new one with
    // that number would be "in use" to every QSerialPort.
    std::string name, error;
    master_ = sim::openUnlockedPseudoTerminal(name, error);
    if (master_ < 0) throw std::runtime_error(error);
    path_ = name;
    // Held open by the test, so input stays queued on the device between
    // the backend's opens.
    slave_ = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave_ < 0) throw std::runtime_error("pseudo-terminal slave will not open");
    // No echo and no line editing: the bytes pass as they are.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
}

Pty::~Pty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

void Pty::send(const Bytes& bytes) {
    std::size_t done = 0;
    waitFor([&] {
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;  // full: let the reader drain it
            done += static_cast<std::size_t>(n);
        }
        return true;
    });
    if (done < bytes.size()) throw std::runtime_error("pseudo-terminal master will not take the bytes");
}

bool Pty::waitForPendingInput() {
    pollfd p{slave_, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(kWait.count())) == 1 && (p.revents & POLLIN);
}

Bytes Pty::receive(std::size_t n) {
    Bytes got;
    waitFor([&] {
        std::uint8_t buf[4096];
        ssize_t k;
        while ((k = ::read(master_, buf, sizeof buf)) > 0) got.insert(got.end(), buf, buf + k);
        return got.size() >= n;
    });
    return got;
}

void Pty::hangUp() {
    ::close(master_);
    master_ = -1;
}

bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, static_cast<int>(kWait.count())); }

namespace {
constexpr uid_t kNobody = 65534;
}

AsUnprivileged::AsUnprivileged(const std::string& path) {
    if (::geteuid() == 0)
        dropped_ = ::seteuid(kNobody) == 0;
    else
        ::chmod(path.c_str(), 0);
}

AsUnprivileged::~AsUnprivileged() {
    if (dropped_) (void)::seteuid(0);
}

bool AsUnprivileged::ok() const { return ::geteuid() != 0; }

}  // namespace pm48::test
