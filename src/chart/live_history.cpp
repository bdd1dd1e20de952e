// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/live_history.h"

#include "chart/channel.h"

namespace pm48::chart {

LiveHistory::LiveHistory(record::Readings& readings, const Scheduler& scheduler,
                         const std::function<std::int64_t()>& wallMs)
    : origin_(wallMs() - scheduler.now()) {
    reading_ = readings.reading.subscribe([this, &scheduler, &readings](const record::Reading& r) {
        // When its frame arrived: a frame the stream confirms later is not later.
        history_.add(static_cast<double>(scheduler.now() - readings.lateByMs()) / 1000, channelValues(r));
        changed.notify();
    });
    gone_ = readings.deviceGone.subscribe([this](int) { history_.breakLine(); });
}

}  // namespace pm48::chart
