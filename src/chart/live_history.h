// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history of the running window, from start-up on, whether a chart is
// open or not: each reading at the scheduler's time, and a break in the line
// when the meter's device goes away. Wall time is only for the chart's axis:
// the history itself runs on the scheduler's monotonic clock.
#include <cstdint>
#include <functional>

#include "chart/history.h"
#include "platform/scheduler.h"
#include "platform/subscription.h"
#include "record/readings.h"
#include "summary/run_summary.h"

namespace pm48::chart {

class LiveHistory {
public:
    LiveHistory(record::Readings& readings, const Scheduler& scheduler, const std::function<std::int64_t()>& wallMs);
    LiveHistory(const LiveHistory&) = delete;
    LiveHistory& operator=(const LiveHistory&) = delete;

    const History& history() const { return history_; }
    // Of every reading since start-up.
    summary::RunSummary runSummary() const { return run_.result(); }
    // Unix ms at history time 0.
    std::int64_t originUnixMs() const { return origin_; }
    // After each reading is added.
    Signal<> changed;

private:
    History history_;
    summary::SummaryBuilder run_;
    std::int64_t origin_;
    Subscription reading_, gone_;
};

}  // namespace pm48::chart
