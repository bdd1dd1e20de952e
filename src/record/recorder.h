// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording: rows of readings into a sink, each row formatted whole and
// handed over in one write, the sink synced every few seconds and at the end.
// Either a row for every fresh reading, or with a period the last fresh
// reading of each period (a period without one writes nothing, so a gap in
// the frames stays a gap in the file). Both clocks are passed in: wall time
// for `time`, a monotonic clock for `elapsed_s` and the periods. The first
// write error stops the recording for good.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/subscription.h"
#include "record/reading.h"
#include "record/row_format.h"
#include "record/row_sink.h"

namespace pm48::record {

struct RecorderClocks {
    std::function<std::int64_t()> wallMs;       // Unix time, ms
    std::function<std::int64_t()> monotonicMs;  // any origin, never steps back
};

struct RecorderOptions {
    Format format = Format::Csv;
    std::int64_t everyMs = 0;  // 0: a row for every fresh reading
    bool writeHeader = true;   // false when appending to a file that has one
    std::int64_t syncEveryMs = 5000;
};

class Recorder {
public:
    Recorder(RowSink& sink, RecorderClocks clocks, RecorderOptions options);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts the clock, lateByMs ago, and writes the header; false on a write error.
    bool start(std::int64_t lateByMs = 0);
    // A fresh reading whose frame arrived lateByMs ago (Readings::lateByMs);
    // one that arrived before the recording began is not part of it.
    void add(const Reading& reading, std::int64_t lateByMs = 0);
    // Closes the periods that are over and syncs when it is time; call it a
    // few times a second.
    void poll();
    // Writes the row of the period in progress (unless told not to: a
    // recording that has its number of rows) and syncs; nothing after it.
    void finish(bool writePending = true);

    std::int64_t rows() const { return rows_; }
    bool recording() const { return started_ && !finished_ && !error_; }
    const std::optional<std::string>& error() const { return error_; }
    // Milliseconds since start() on the monotonic clock.
    std::int64_t elapsedMs() const { return clocks_.monotonicMs() - startMs_; }

    // After each row written: the number of rows so far.
    Signal<std::int64_t> rowWritten;
    // After each row written: the row, for those who pass it on.
    Signal<const Row&> written;
    // The recording stopped on this error.
    Signal<const std::string&> failed;

private:
    struct Pending {
        Row row;
        std::int64_t period;
    };
    std::int64_t periodAt(std::int64_t monotonicMs) const { return (monotonicMs - startMs_) / options_.everyMs; }
    void writeRow(const Row& row);
    bool writeBytes(std::string_view bytes);
    void syncIfDue(std::int64_t now);
    void fail(const std::string& error);

    RowSink& sink_;
    RecorderClocks clocks_;
    RecorderOptions options_;
    std::int64_t startMs_ = 0;
    std::int64_t lastSyncMs_ = 0;
    std::int64_t rows_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool unsynced_ = false;
    std::optional<Pending> pending_;
    std::optional<std::string> error_;
    std::string buffer_;
};

}  // namespace pm48::record
