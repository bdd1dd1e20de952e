#pragma once
// A serial backend in memory, for the tests and pm48-replay: devices that are
// free, held by another program, refused to the user, or absent; bytes
// delivered as one receive event; every write recorded.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/serial_backend.h"

namespace pm48 {

class FakeSerial : public SerialBackend {
public:
    enum class Device { Free, Busy, Denied };
    struct Write {
        std::int64_t t;
        std::string path;
        std::vector<std::uint8_t> bytes;
    };

    explicit FakeSerial(std::function<std::int64_t()> clock = {}) : clock_(std::move(clock)) {}

    void addDevice(const std::string& path, Device kind = Device::Free) { devices_[path] = kind; }
    // Bytes the device buffered before anyone opened it; the next open sees them.
    void leaveInBuffer(const std::string& path, std::vector<std::uint8_t> bytes);
    // The device sends bytes: one receive event if it is open, dropped otherwise.
    void deliver(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // A notification of another kind on the open device.
    void notify(int commEvent);
    void unplug(const std::string& path);
    void plug(const std::string& path);

    const std::vector<Write>& writes() const { return writes_; }
    const std::string& openPath() const { return openPath_; }
    const LineSettings& lineSettings() const { return settings_; }
    int openCount() const { return opens_; }
    // The next write is refused.
    void refuseWrites(bool refuse) { refuseWrites_ = refuse; }

    OpenStatus open(const std::string& path, const LineSettings& settings) override;
    void close() override;
    bool isOpen() const override { return !openPath_.empty(); }
    bool configure(const LineSettings& settings) override;
    std::vector<std::uint8_t> readAll() override;
    bool write(std::span<const std::uint8_t> bytes) override;

private:
    std::function<std::int64_t()> clock_;
    std::map<std::string, Device> devices_;
    std::map<std::string, std::vector<std::uint8_t>> leftover_;
    std::string openPath_;
    std::vector<std::uint8_t> inbox_;
    LineSettings settings_;
    std::vector<Write> writes_;
    int opens_ = 0;
    bool refuseWrites_ = false;
};

}  // namespace pm48
