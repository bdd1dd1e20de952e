// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/live_history.h"

#include "chart/channel.h"
#include "chart/run_summaries.h"

namespace pm48::chart {

LiveHistory::LiveHistory(record::Readings& readings, const Scheduler& scheduler,
                         const std::function<std::int64_t()>& wallMs)
    : origin_(wallMs() - scheduler.now()) {
    reading_ = readings.reading.subscribe([this, &scheduler, &readings](const record::Reading& r) {
        // When its frame arrived: a frame the stream confirms later is not later.
        const double t = static_cast<double>(scheduler.now() - readings.lateByMs()) / 1000;
        const bool gap = history_.add(t, channelValues(r), outputOf(r));
        run_.add(sampleOf(t, r, gap));
        changed.notify();
    });
    gone_ = readings.deviceGone.subscribe([this](int) { history_.breakLine(); });
}

}  // namespace pm48::chart
