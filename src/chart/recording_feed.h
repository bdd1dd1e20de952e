// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An opened recording into a History: rows as they are read, and again as
// the file grows. A row's time on the chart is its elapsed_s; where
// elapsed_s starts again from 0 (a recording appended to), the line goes on
// after the wall-clock time between the two rows, so time never runs back.
#include <cstdint>
#include <string>

#include "chart/history.h"
#include "record/row_reader.h"
#include "summary/run_summary.h"

namespace pm48::chart {

class RecordingTimeline {
public:
    // The chart's time of a row, in seconds.
    double timeOf(const record::Row& row);
    // Unix ms at chart time 0 (from the first row).
    std::int64_t originUnixMs() const { return origin_; }

private:
    bool any_ = false;
    double base_ = 0;
    double lastElapsed_ = 0;
    double lastT_ = 0;
    std::int64_t lastUnixMs_ = 0;
    std::int64_t origin_ = 0;
};

class RecordingFeed {
public:
    explicit RecordingFeed(std::string path) : reader_(std::move(path)) {}

    // Adds the rows the file holds now (since the last call) to history.
    // false: the file cannot be read; error() says why.
    bool readMore(History& history);
    const std::string& error() const { return reader_.error(); }
    const std::string& path() const { return reader_.path(); }
    std::uint64_t rows() const { return reader_.rows(); }
    std::uint64_t badLines() const { return reader_.badLines(); }
    const RecordingTimeline& timeline() const { return timeline_; }
    // Of every row read so far.
    summary::RunSummary summary() const { return summary_.result(); }

private:
    record::RowReader reader_;
    RecordingTimeline timeline_;
    summary::SummaryBuilder summary_;
};

}  // namespace pm48::chart
