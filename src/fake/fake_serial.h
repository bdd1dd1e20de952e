// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial backend in memory, for the tests and pm48-replay: devices that are
// free, held by another program, refused to the user, or absent; bytes
// delivered as one receive event; every write recorded. It answers as the
// QSerialPort backend does on a pseudo-terminal, except that an open keeps
// what the device buffered before it, so the program's own discard is seen.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/serial_backend.h"
#include "platform/write_log.h"

namespace pm48 {

class FakeSerial : public SerialBackend {
public:
    enum class Device { Free, Busy, Denied };

    explicit FakeSerial(std::function<std::int64_t()> clock = {}) : clock_(std::move(clock)) {}

    void addDevice(const std::string& path, Device kind = Device::Free) { devices_[path] = kind; }
    // Bytes the device buffered before anyone opened it; the next open keeps them.
    void leaveInBuffer(const std::string& path, std::vector<std::uint8_t> bytes);
    // One receive event if the device is open, dropped otherwise.
    void deliver(const std::string& path, const std::vector<std::uint8_t>& bytes);
    void notify(int commEvent);
    // The open device going away closes the port, then says so.
    void unplug(const std::string& path);
    void plug(const std::string& path);

    const WriteLog& writes() const { return writes_; }
    const std::string& openPath() const { return openPath_; }
    int openCount() const { return opens_; }
    // While set, every write is refused, until it is cleared.
    void refuseWrites(bool refuse) { refuseWrites_ = refuse; }

    OpenStatus open(const std::string& path, const LineSettings& settings) override;
    void close() override;
    bool isOpen() const override { return !openPath_.empty(); }
    bool configure(const LineSettings& settings) override;
    const LineSettings& lineSettings() const override { return settings_; }
    std::vector<std::uint8_t> readAll() override;
    bool write(std::span<const std::uint8_t> bytes) override;

private:
    std::function<std::int64_t()> clock_;
    std::map<std::string, Device> devices_;
    std::map<std::string, std::vector<std::uint8_t>> leftover_;
    std::string openPath_;
    std::vector<std::uint8_t> inbox_;
    LineSettings settings_;
    WriteLog writes_;
    int opens_ = 0;
    bool refuseWrites_ = false;
};

}  // namespace pm48
