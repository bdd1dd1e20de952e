// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/live_history.h"

#include "chart/channel.h"

namespace pm48::chart {

LiveHistory::LiveHistory(record::Readings& readings, const Scheduler& scheduler,
                         const std::function<std::int64_t()>& wallMs)
    : origin_(wallMs() - scheduler.now()) {
    reading_ = readings.reading.subscribe([this, &scheduler](const record::Reading& r) {
        history_.add(static_cast<double>(scheduler.now()) / 1000, channelValues(r));
        changed.notify();
    });
    gone_ = readings.deviceGone.subscribe([this](int) { history_.breakLine(); });
}

}  // namespace pm48::chart
