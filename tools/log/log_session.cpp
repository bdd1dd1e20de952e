// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_session.h"

namespace pm48::log {

int exitStatusOf(End end) { return end == End::WriteError || end == End::NoMeter ? 1 : 0; }

namespace {
template <class F, class... A>
void tell(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
}  // namespace

LogSession::LogSession(Program& program, record::RowSink& sink, record::RecorderClocks clocks,
                       SessionSettings settings, SessionEvents events)
    : program_(program),
      sink_(sink),
      clocks_(clocks),
      settings_(settings),
      events_(std::move(events)),
      readings_(program),
      recorder_(sink, clocks,
                {.format = settings.format, .everyMs = settings.everyMs, .writeHeader = settings.writeHeader}) {
    readingSub_ = readings_.reading.subscribe([this](const record::Reading& r) { onReading(r); });
    goneSub_ = readings_.deviceGone.subscribe([this](int port) {
        if (end_) return;
        gone_ = true;
        tell(events_.meterGone, program_.MSComm1.devicePath(port));
    });
    failedSub_ = recorder_.failed.subscribe([this](const std::string&) {
        if (!end_) setEnd(sink_.readerGone() ? End::ReaderGone : End::WriteError);
    });
}

void LogSession::begin() {
    beganMs_ = clocks_.monotonicMs();
    program_.load();
    if (!program_.deniedDevices.empty()) tell(events_.denied, program_.deniedDevices);
}

std::string LogSession::device() const {
    return program_.MSComm1.portOpen() ? program_.MSComm1.devicePath(program_.MSComm1.commPort()) : std::string();
}

void LogSession::onReading(const record::Reading& reading) {
    if (end_) return;
    if (!started_) {
        started_ = true;
        tell(events_.meterFound, device());
        if (!recorder_.start()) return;
    } else if (settings_.durationMs && recorder_.elapsedMs() >= *settings_.durationMs) {
        // The tick that ends the run is late (a busy machine): the run is
        // over all the same, and this reading is not part of it.
        finish(End::Duration, true);
        return;
    } else if (gone_) {
        gone_ = false;
        tell(events_.meterBack, device());
    }
    recorder_.add(reading);
    if (settings_.count && recorder_.rows() >= *settings_.count) finish(End::Count, false);
}

void LogSession::tick() {
    if (end_) return;
    const std::int64_t now = clocks_.monotonicMs();
    if (!started_) {
        if (settings_.waitMs > 0 && now - beganMs_ >= settings_.waitMs) setEnd(End::NoMeter);
        return;
    }
    recorder_.poll();
    if (!end_ && settings_.count && recorder_.rows() >= *settings_.count) finish(End::Count, false);
    if (!end_ && settings_.durationMs && recorder_.elapsedMs() >= *settings_.durationMs) finish(End::Duration, true);
}

void LogSession::stop() {
    if (!end_) finish(End::Stopped, true);
}

void LogSession::finish(End end, bool writePending) {
    end_ = end;  // the recorder's last writes must not end the run a second time
    if (started_) recorder_.finish(writePending);
    end_.reset();
    setEnd(!recorder_.error() ? end : sink_.readerGone() ? End::ReaderGone : End::WriteError);
}

void LogSession::setEnd(End end) {
    end_ = end;
    tell(events_.ended, end);
}

}  // namespace pm48::log
