// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulator's end of the line: a new pseudo-terminal or a serial device,
// either way raw 19200 8N1 and non-blocking.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pty_lock.h"

namespace pm48::sim {

class SerialLine {
public:
    // A new pseudo-terminal; path() is its slave side, for the program. Its
    // number is one that no running program holds a serial lock on.
    static SerialLine openPseudoTerminal(std::string& error,
                                         const std::vector<std::string>& lockDirs = serialLockDirectories());
    static SerialLine openDevice(const std::string& path, std::string& error);

    SerialLine(SerialLine&& other) noexcept;
    SerialLine& operator=(SerialLine&&) = delete;
    ~SerialLine();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Sends the bytes, or as many as the line takes. A pseudo-terminal whose
    // reader has fallen behind loses its oldest input instead, as a real
    // line that nobody reads would.
    void write(std::span<const std::uint8_t> bytes);

private:
    SerialLine() = default;
    int fd_ = -1;
    int heldSlave_ = -1;  // our own hold on the slave side: no EIO while nobody else has it open
    std::string path_;
};

}  // namespace pm48::sim
