// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/observed_backend.h"

namespace pm48::record {

// Passes a serial port's calls and events through while gathering the bytes read during each
// event. The inner backend's callback empties the buffer, raises the event to this object's own
// listeners, whose readAll() calls fill it, and then hands event and bytes to the observers.
ObservedBackend::ObservedBackend(SerialBackend& inner) : inner_(inner) {
    listening_ = inner_.listen([this](SerialEvent e) {
        inEvent_ = true;
        eventBytes_.clear();
        raise(e);
        // Lowered before the observers run, so a readAll() made by one of them cannot alter the
        // buffer it is being handed.
        inEvent_ = false;
        notified.notify(e, eventBytes_);
    });
}

OpenStatus ObservedBackend::open(const std::string& path, const LineSettings& settings) {
    OpenStatus s = inner_.open(path, settings);
    opened.notify(path, s);
    return s;
}

std::vector<std::uint8_t> ObservedBackend::readAll() {
    std::vector<std::uint8_t> bytes = inner_.readAll();
    // Reads outside a notification (the flush right after an open) never reach the window's receive path.
    if (inEvent_) eventBytes_.insert(eventBytes_.end(), bytes.begin(), bytes.end());
    return bytes;
}

const char* openStatusText(OpenStatus status) {
    switch (status) {
    case OpenStatus::Opened:
        return "opened";
    case OpenStatus::InUse:
        return "in use by another program";
    case OpenStatus::Denied:
        return "permission denied";
    case OpenStatus::Missing:
        return "no such device";
    case OpenStatus::Failed:
        break;
    }
    return "refused";
}

}  // namespace pm48::record
