// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pseudo-terminal for the serial tests: the slave path is the device the
// backend opens, the test works the master end. Waits run the Qt event loop,
// since QSerialPort reads and writes only there.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pm48::test {

using Bytes = std::vector<std::uint8_t>;
constexpr std::chrono::milliseconds kWait{30000};  // a bound for a failure, never waited out by a pass

class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& path() const { return path_; }
    int slaveFd() const { return slave_; }
    // Everything written on the master, the event loop running meanwhile.
    void send(const Bytes& bytes);
    // Until the device holds input nobody has read yet.
    bool waitForPendingInput();
    // What reached the master, once n bytes have come or the wait is over.
    Bytes receive(std::size_t n);
    // The meter's side goes away: the slave is hung up.
    void hangUp();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// Runs the event loop until done() holds or the wait is over.
bool waitFor(const std::function<bool()>& done);

// While it lives, opens are tried as a user who may not open path: root
// opens every device, so as root the effective user becomes nobody;
// otherwise the device loses its permissions.
class AsUnprivileged {
public:
    explicit AsUnprivileged(const std::string& path);
    ~AsUnprivileged();
    AsUnprivileged(const AsUnprivileged&) = delete;
    AsUnprivileged& operator=(const AsUnprivileged&) = delete;
    // False where root cannot act as nobody.
    bool ok() const;

private:
    bool dropped_ = false;
};

}  // namespace pm48::test
