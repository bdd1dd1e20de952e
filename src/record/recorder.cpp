// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/recorder.h"

namespace pm48::record {

// Writes readings to a sink as rows, either at once or as the last one of each period. Both add()
// and poll() close a period that has passed and run the timed sync. They do nothing before
// start(), after finish() or once an error is stored.
Recorder::Recorder(RowSink& sink, RecorderClocks clocks, RecorderOptions options)
    : sink_(sink), clocks_(std::move(clocks)), options_(options) {}

bool Recorder::start(std::int64_t lateByMs) {
    started_ = true;
    // Moved back by the delay so that a late reading which sets off the recording gets elapsed 0
    // instead of being dropped by add() as too early.
    startMs_ = lastSyncMs_ = clocks_.monotonicMs() - lateByMs;
    if (options_.writeHeader) {
        std::string header = headerLine(options_.format);
        if (!header.empty() && !writeBytes(header)) return false;
    }
    return true;
}

void Recorder::add(const Reading& reading, std::int64_t lateByMs) {
    if (!recording()) return;
    const std::int64_t now = clocks_.monotonicMs();
    const std::int64_t arrived = now - lateByMs;
    if (arrived < startMs_) return;
    Row row{clocks_.wallMs() - lateByMs, static_cast<double>(arrived - startMs_) / 1000.0, reading};
    if (options_.everyMs <= 0) {
        writeRow(row);
    } else {
        // With everyMs 1000, arrivals at 400, 900 and 1200 ms fall in periods 0, 0 and 1: the
        // second replaces the first and is written when the third comes.
        const std::int64_t period = periodAt(arrived);
        if (pending_ && pending_->period != period) writeRow(pending_->row);
        pending_ = Pending{std::move(row), period};
    }
    syncIfDue(now);
}

void Recorder::poll() {
    if (!recording()) return;
    const std::int64_t now = clocks_.monotonicMs();
    if (pending_ && periodAt(now) != pending_->period) {
        writeRow(pending_->row);
        pending_.reset();
    }
    syncIfDue(now);
}

void Recorder::finish(bool writePending) {
    if (!recording()) return;
    if (pending_ && writePending) writeRow(pending_->row);
    pending_.reset();
    if (!error_)
        if (auto e = sink_.sync()) fail(*e);
    finished_ = true;
}

void Recorder::writeRow(const Row& row) {
    if (error_) return;
    buffer_.clear();
    appendRow(buffer_, options_.format, row);
    if (!writeBytes(buffer_)) return;
    ++rows_;
    rowWritten.notify(rows_);
    written.notify(row);
}

bool Recorder::writeBytes(std::string_view bytes) {
    if (auto e = sink_.write(bytes)) {
        fail(*e);
        return false;
    }
    unsynced_ = true;
    return true;
}

void Recorder::syncIfDue(std::int64_t now) {
    // Idle time counts towards the interval, so the first write after a long quiet spell is synced
    // at once.
    if (error_ || !unsynced_ || now - lastSyncMs_ < options_.syncEveryMs) return;
    lastSyncMs_ = now;
    unsynced_ = false;
    if (auto e = sink_.sync()) fail(*e);
}

void Recorder::fail(const std::string& error) {
    // Stored before the notification, so listeners already see recording() as false.
    error_ = error;
    pending_.reset();
    failed.notify(error);
}

}  // namespace pm48::record
