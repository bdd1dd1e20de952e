// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial line of pm48 over QSerialPort. Everything runs on the
// user-interface thread: received bytes come as readyRead, an unplugged
// adapter as an error, and a write is queued, never waited for.
//
// The meter's frame often reaches the program in pieces (a USB adapter hands
// on what it has every millisecond or so), and every wake-up costs a turn of
// the event loop and of the receive path. So the backend asks the line for
// the bytes the frame still lacks (the terminal's VMIN: the device is
// readable only once that many wait), and a frame in pieces wakes the
// program about once. A backstop timer hands on whatever waits when fewer
// come (a short or broken frame, the line falling silent mid-frame).
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/serial_backend.h"
#include "qt/frame_tracker.h"

namespace pm48 {

// What a refused QSerialPort::open means. Qt reports a port another program
// holds (its lock file, or the device's exclusive flag: EBUSY) and a device
// the user may not open (EACCES) both as PermissionError; accessErrno is what
// the check for read and write access gave before the open (0 when it passed)
// and tells the two apart even when the error text is translated.
OpenStatus classifyOpenError(QSerialPort::SerialPortError error, int accessErrno, const QString& errorString);

class QtSerialBackend : public QObject, public SerialBackend {
    Q_OBJECT
public:
    // What may wait to be sent. The longest single write is the send box's
    // whole text, and no text the terminal is used with comes near this; a
    // periodic transmit that outruns the line (1920 bytes a second at
    // 19200,N,8,1) is held to about half a minute of backlog instead of
    // growing without end. A write that would pass it is refused whole.
    static constexpr qint64 kMaxPendingWrite = 64 * 1024;
    // How long bytes may wait for the rest of their frame after the last
    // wake-up: longer than the gap between frames at five a second, far
    // shorter than the watchdog's second. A quiet line is looked at half as
    // often each time, down to once a second.
    static constexpr int kBackstopMs = 250;
    static constexpr int kQuietBackstopMs = 1000;

    explicit QtSerialBackend(QObject* parent = nullptr);
    ~QtSerialBackend() override;

    // The machine's serial devices as the system lists them. Listing is slow
    // on some machines, so the program asks once, at start.
    static std::vector<std::string> systemDevices();

    OpenStatus open(const std::string& path, const LineSettings& settings) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    bool configure(const LineSettings& settings) override;
    const LineSettings& lineSettings() const override { return settings_; }
    std::vector<std::uint8_t> readAll() override;
    bool write(std::span<const std::uint8_t> bytes) override;

    // What the line is asked for before it wakes the program (VMIN); 0 before
    // anything was asked.
    int askedFor() const { return asked_; }

private:
    void portError(QSerialPort::SerialPortError error);
    bool apply(const LineSettings& settings);
    void askFor(std::size_t bytes);
    void backstop();

    QSerialPort port_;
    LineSettings settings_;
    bool pseudoTerminal_ = false;
    // An error raised inside one of our own calls is that call's result (a
    // setting refused, a close), not a lost device.
    bool inCall_ = false;
    FrameTracker frame_;
    int asked_ = 0;
    QTimer backstop_;
    int backstopMs_ = kBackstopMs;
};

}  // namespace pm48
