// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of pm48-log, free of Qt and of the real clock: the window's core
// finds the meter and accepts its frames, the readings go to a recorder, and
// the run ends on --count, --duration, a signal, a write error, or a meter
// not found within --wait. What it has to say is handed out as events; the
// program turns them into text. It keeps the run's summary (--summary).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/program.h"
#include "record/readings.h"
#include "record/recorder.h"
#include "summary/run_summary.h"

namespace pm48::log {

struct SessionSettings {
    record::Format format = record::Format::Csv;
    bool writeHeader = true;
    std::int64_t everyMs = 0;
    std::optional<std::int64_t> durationMs = std::nullopt;
    std::optional<std::int64_t> count = std::nullopt;
    std::int64_t waitMs = 30'000;  // 0: for ever
};

enum class End {
    Count,       // --count rows written
    Duration,    // --duration over
    Stopped,     // SIGINT, SIGTERM or SIGHUP
    WriteError,  // the rows could not be written
    ReaderGone,  // the reader of standard output went away (pm48-log | head)
    NoMeter,     // no frame within --wait
};

// 0 for an end the user asked for, 1 for an error.
int exitStatusOf(End end);

struct SessionEvents {
    std::function<void(const std::vector<std::string>& devices)> denied;  // ports the user may not open
    std::function<void(const std::string& device)> meterFound;            // the first frame
    std::function<void(const std::string& device)> meterGone;             // unplugged: a gap follows
    std::function<void(const std::string& device)> meterBack;             // frames again after a gap
    std::function<void(End)> ended;  // the moment the run ends, before the program stops
};

class LogSession {
public:
    // program must not be loaded yet: the session sees its start-up.
    LogSession(Program& program, record::RowSink& sink, record::RecorderClocks clocks, SessionSettings settings,
               SessionEvents events);
    LogSession(const LogSession&) = delete;
    LogSession& operator=(const LogSession&) = delete;

    // Runs the window's start-up.
    void begin();
    // A few times a second: ends periods, syncs, checks --duration and --wait.
    void tick();
    // SIGINT, SIGTERM or SIGHUP: the row in progress is written, the file synced.
    void stop();

    std::optional<End> end() const { return end_; }
    // The run ended as a receive event came in, before the window looked at
    // it: that event is not part of the run (nor of its raw capture).
    bool endedBeforeEvent() const { return endedBeforeEvent_; }
    const std::optional<std::string>& error() const { return recorder_.error(); }
    std::int64_t rows() const { return recorder_.rows(); }
    // Since the first frame; 0 before it.
    std::int64_t elapsedMs() const { return started_ ? recorder_.elapsedMs() : 0; }
    const std::optional<record::Reading>& latest() const { return readings_.latest(); }
    // The device of the open port, empty while none is open.
    std::string device() const;
    // Every frame the window accepts, as a reading.
    record::Readings& readings() { return readings_; }
    // Each row as it is written.
    Signal<const record::Row&>& rowWritten() { return recorder_.written; }
    // Of every reading recorded, its times in seconds since the first frame.
    summary::RunSummary summary() const { return summary_.result(); }
    // Unix ms at the summary's time 0.
    std::int64_t summaryOriginMs() const { return summaryOriginMs_; }

private:
    void onReading(const record::Reading& reading);
    void addToSummary(const record::Reading& reading, std::int64_t lateByMs);
    void finish(End end, bool writePending);
    void setEnd(End end);

    Program& program_;
    record::RowSink& sink_;
    record::RecorderClocks clocks_;
    SessionSettings settings_;
    SessionEvents events_;
    record::Readings readings_;
    record::Recorder recorder_;
    std::int64_t beganMs_ = 0;
    bool started_ = false;
    bool gone_ = false;
    static constexpr double kSilentSeconds = 2;
    summary::SummaryBuilder summary_;
    std::int64_t summaryOriginMs_ = 0;
    bool summarised_ = false;
    double lastSummarised_ = 0;
    bool goneSinceLast_ = false;  // the meter went away since the last reading: a gap
    std::optional<End> end_;
    bool atEventStart_ = false;
    bool endedBeforeEvent_ = false;
    bool takingWaiting_ = false;
    Subscription readingSub_, goneSub_, failedSub_, bytesSub_;
};

}  // namespace pm48::log
