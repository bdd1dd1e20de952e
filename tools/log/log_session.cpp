// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_session.h"

#include <limits>

namespace pm48::log {

// Runs one recording: readings from the program go to the recorder until a limit, a stop or an
// error ends it. The first reading starts the recorder, and tick() handles what depends on time
// passing. Once end_ is set, later readings, ticks and stops are ignored, and setEnd() reports the
// end.
int exitStatusOf(End end) { return end == End::WriteError || end == End::NoMeter ? 1 : 0; }

namespace {
template <class F, class... A>
void tell(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
}  // namespace

LogSession::LogSession(Program& program, record::RowSink& sink, record::RecorderClocks clocks, SessionSettings settings,
                       SessionEvents events)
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
        goneSinceLast_ = true;
        tell(events_.meterGone, program_.MSComm1.devicePath(port));
    });
    failedSub_ = recorder_.failed.subscribe([this](const std::string&) {
        if (!end_) setEnd(sink_.readerGone() ? End::ReaderGone : End::WriteError);
    });
    // After the readings, which take the frames these bytes confirm first:
    // bytes that come after the duration end the run before the window
    // handles them.
    bytesSub_ = program_.bytesReceived.subscribe([this](std::span<const std::uint8_t>) {
        if (end_ || !started_ || !settings_.durationMs || recorder_.elapsedMs() < *settings_.durationMs) return;
        atEventStart_ = true;
        finish(End::Duration, true);
        atEventStart_ = false;
    });
}

void LogSession::begin() {
    // Taken before load(), so the time spent on start-up counts towards waitMs.
    beganMs_ = clocks_.monotonicMs();
    program_.load();
    if (!program_.deniedDevices.empty()) tell(events_.denied, program_.deniedDevices);
}

std::string LogSession::device() const {
    return program_.MSComm1.portOpen() ? program_.MSComm1.devicePath(program_.MSComm1.commPort()) : std::string();
}

void LogSession::onReading(const record::Reading& reading) {
    if (end_) return;
    const std::int64_t late = readings_.lateByMs();
    if (!started_) {
        started_ = true;
        tell(events_.meterFound, device());
        if (!recorder_.start(late)) return;
    } else if (settings_.durationMs && recorder_.elapsedMs() - late >= *settings_.durationMs) {
        // Its frame came after the duration, before the tick that ends the
        // run (a busy machine): the run is over all the same, and this
        // reading is not part of it.
        finish(End::Duration, true);
        return;
    } else if (gone_) {
        gone_ = false;
        tell(events_.meterBack, device());
    }
    recorder_.add(reading, late);
    addToSummary(reading, late);
    if (settings_.count && recorder_.rows() >= *settings_.count) finish(End::Count, false);
}

void LogSession::addToSummary(const record::Reading& r, std::int64_t lateByMs) {
    // When its frame arrived, as its row says.
    const std::int64_t ms = recorder_.elapsedMs() - lateByMs;
    if (!summarised_) summaryOriginMs_ = clocks_.wallMs() - lateByMs - ms;
    const double t = static_cast<double>(ms) / 1000;
    // Nothing is known of a time the meter was gone, or silent for longer
    // than the window waits before it calls the link down.
    const bool gap = goneSinceLast_ || (summarised_ && t - lastSummarised_ > kSilentSeconds);
    goneSinceLast_ = false;
    summarised_ = true;
    lastSummarised_ = t;
    const auto orNaN = [](const std::optional<double>& v) {
        return v.value_or(std::numeric_limits<double>::quiet_NaN());
    };
    summary_.add({t, orNaN(r.voltage_V), orNaN(r.current_A), orNaN(r.power_W), orNaN(r.charge_Ah), orNaN(r.energy_Wh),
                  r.output ? std::optional(*r.output == "on") : std::nullopt, gap});
}

void LogSession::tick() {
    if (end_) return;
    const std::int64_t now = clocks_.monotonicMs();
    if (!started_) {
        if (settings_.waitMs > 0 && now - beganMs_ >= settings_.waitMs) setEnd(End::NoMeter);
        return;
    }
    recorder_.poll();
    // poll() can add a row or report a failure, so both the end and the count are looked at again.
    // Count is tested before duration and wins if both are reached.
    if (!end_ && settings_.count && recorder_.rows() >= *settings_.count) finish(End::Count, false);
    if (!end_ && settings_.durationMs && recorder_.elapsedMs() >= *settings_.durationMs) finish(End::Duration, true);
}

void LogSession::stop() {
    if (!end_) finish(End::Stopped, true);
}

void LogSession::finish(End end, bool writePending) {
    // The frame the line ended on, still waiting for what follows it, is
    // the run's last (or ends it, by --count or --duration, itself).
    if (writePending && !takingWaiting_) {
        takingWaiting_ = true;
        readings_.takeWaiting();
        takingWaiting_ = false;
        if (end_) return;
    }
    end_ = end;  // the recorder's last writes must not end the run a second time
    if (started_) recorder_.finish(writePending);
    end_.reset();
    setEnd(!recorder_.error() ? end : sink_.readerGone() ? End::ReaderGone : End::WriteError);
}

void LogSession::setEnd(End end) {
    end_ = end;
    endedBeforeEvent_ = atEventStart_ || readings_.fromEarlierEvent();
    tell(events_.ended, end);
}

}  // namespace pm48::log
