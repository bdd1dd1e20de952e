// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace pm48::sim {

namespace {

bool makeRaw19200(int fd, std::string& error) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        error = std::string("cannot read the line settings: ") + std::strerror(errno);
        return false;
    }
    ::cfmakeraw(&tio);
    // cfmakeraw leaves stop bits and hardware handshaking alone, so a device could keep them from
    // its last user; they are cleared here. CLOCAL lets the line work without a carrier signal.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at zero a read never waits: it returns what has arrived, even if that is nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        error = std::string("cannot set 19200 8N1: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

SerialLine SerialLine::openPseudoTerminal(std::string& error, const std::vector<std::string>& lockDirs) {
    SerialLine line;
    std::string name;
    line.fd_ = openUnlockedPseudoTerminal(name, error, lockDirs);
    if (line.fd_ < 0) return line;
    line.path_ = name;
    // Raw mode is set through this end before the caller gets the path, so the program finds no
    // echo or line editing there.
    line.heldSlave_ = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line.heldSlave_ < 0) {
        error = "cannot open " + line.path_ + ": " + std::strerror(errno);
        return line;
    }
    if (!makeRaw19200(line.heldSlave_, error)) return line;
    error.clear();
    return line;
}

SerialLine SerialLine::openDevice(const std::string& path, std::string& error) {
    SerialLine line;
    line.path_ = path;
    line.fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line.fd_ < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return line;
    }
    if (!makeRaw19200(line.fd_, error)) {
        error = path + ": " + error;
        ::close(line.fd_);
        // The destructor closes any fd_ of zero or more; -1 prevents a second close and makes
        // isOpen() false.
        line.fd_ = -1;
        return line;
    }
    error.clear();
    return line;
}

SerialLine::SerialLine(SerialLine&& other) noexcept
    : fd_(other.fd_), heldSlave_(other.heldSlave_), path_(std::move(other.path_)) {
    // Without this the source's destructor would close the descriptors under their new owner.
    other.fd_ = other.heldSlave_ = -1;
}

SerialLine::~SerialLine() {
    if (heldSlave_ >= 0) ::close(heldSlave_);
    if (fd_ >= 0) ::close(fd_);
}

void SerialLine::write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    bool flushed = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full pseudo-terminal gets one flush a call: unread input is dropped and the write
        // resumes at done. If 20 of 52 bytes went out first, the next attempt offers the other 32.
        // A second EAGAIN ends the call, as does the first on a device, where heldSlave_ is -1.
        if (n < 0 && errno == EAGAIN && heldSlave_ >= 0 && !flushed) {
            ::tcflush(heldSlave_, TCIFLUSH);
            flushed = true;
            continue;
        }
        return;  // the rest is lost, as on a line without handshaking
    }
}

}  // namespace pm48::sim
