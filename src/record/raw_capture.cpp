// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/raw_capture.h"

#include <algorithm>

#include "link/port_control.h"
#include "record/row_format.h"

namespace pm48::record {

RawCapture::RawCapture(Program& program, ObservedBackend& backend, RowSink& sink, std::function<std::int64_t()> wallMs)
    : program_(program), backend_(backend), sink_(sink), wallMs_(std::move(wallMs)) {
    opened_ = backend.opened.subscribe([this](const std::string& path, OpenStatus s) {
        if (!capturing() || s != OpenStatus::Opened || !gone_.erase(path)) return;
        // The replay's device must be back before the tick that opens it.
        waitUntil(program_.scheduler.now() - 1);
        line("plug " + std::to_string(program_.MSComm1.portMap().portOf(path)));
    });
    notified_ = backend.notified.subscribe([this](const SerialEvent& e, const std::vector<std::uint8_t>& bytes) {
        if (!capturing()) return;
        const int port = program_.MSComm1.commPort();
        waitUntil(program_.scheduler.now());
        switch (e.kind) {
        case SerialEvent::Kind::Received: {
            std::string text = "rx " + std::to_string(port);
            for (std::uint8_t b : bytes) {
                text.push_back(' ');
                protocol::appendHex(text, b);
            }
            line(text);
            break;
        }
        case SerialEvent::Kind::DeviceGone:
            gone_.insert(program_.MSComm1.devicePath(port));
            line("unplug " + std::to_string(port));
            break;
        case SerialEvent::Kind::Other:
            line("comm " + std::to_string(e.code));
            break;
        }
        if (finishAfterEvent_) finishNow();
    });
}

bool RawCapture::start() {
    started_ = true;
    lastMs_ = program_.scheduler.now();
    std::string date;
    appendIsoTime(date, wallMs_());
    const std::vector<std::string>& paths = program_.MSComm1.portMap().paths();
    std::string devices;
    for (const std::string& p : paths) devices += (devices.empty() ? "" : " ") + p;
    line("# pm48 raw capture: every receive event of the meter's port, in the replay's language");
    line("# replay: pm48-replay FILE    play on a pseudo-terminal: pm48-sim --play FILE");
    line("# device: " + (devices.empty() ? std::string("none") : devices));
    line("# date: " + date);
    // What the open port runs at (a device that refused the window's settings
    // runs at others), else what the window will open it with.
    const MSComm& comm = program_.MSComm1;
    line("# line: " + (comm.portOpen() ? comm.settings() : PortControl::settingsText(program_.form)));
    // The ports as the window found them at start-up: those it may open, and those it may not.
    std::string ports;
    for (const std::string& name : program_.form.cboComPort.list())
        if (name.rfind("COM", 0) == 0) ports += " " + name.substr(3);
    if (!ports.empty()) line("ports" + ports);
    for (const std::string& d : program_.deniedDevices)
        if (int n = program_.MSComm1.portMap().portOf(d)) line("denied " + std::to_string(n));
    line("start");
    return !error_;
}

void RawCapture::finish(bool withEventInHand) {
    if (!capturing()) return;
    if (backend_.inEvent() && withEventInHand) {
        finishAfterEvent_ = true;
        return;
    }
    finishNow();
}

void RawCapture::finishNow() {
    waitUntil(program_.scheduler.now());
    line("dump");
    if (!error_)
        if (auto e = sink_.sync()) {
            error_ = *e;
            failed.notify(*e);
        }
    finished_ = true;
}

void RawCapture::waitUntil(std::int64_t t) {
    // The replay takes waits of up to a day; a meter left unplugged longer gets several.
    constexpr std::int64_t kDay = 86'400'000;
    while (t > lastMs_) {
        const std::int64_t step = std::min(t - lastMs_, kDay);
        line("wait " + std::to_string(step));
        lastMs_ += step;
    }
}

void RawCapture::line(const std::string& text) {
    if (error_) return;
    if (auto e = sink_.write(text + "\n")) {
        error_ = *e;
        failed.notify(*e);
    }
}

}  // namespace pm48::record
