// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/recording_feed.h"

#include <algorithm>
#include <cmath>

#include "chart/channel.h"
#include "chart/run_summaries.h"

namespace pm48::chart {

double RecordingTimeline::timeOf(const record::Row& row) {
    if (!any_) {
        any_ = true;
        origin_ = row.unixMs - std::llround(row.elapsed_s * 1000);
    } else if (row.elapsed_s < lastElapsed_) {
        const double wallGap = std::max<double>(0, static_cast<double>(row.unixMs - lastUnixMs_) / 1000);
        // Chosen so that this row lands wallGap after the last one: after chart time 100, a row 20
        // s later by the wall clock with elapsed_s 0.5 sets base_ to 119.5 and gets time 120. A
        // wall clock that went back counts as no gap.
        base_ = lastT_ + wallGap - row.elapsed_s;
    }
    lastElapsed_ = row.elapsed_s;
    lastUnixMs_ = row.unixMs;
    lastT_ = std::max(lastT_, base_ + row.elapsed_s);
    return lastT_;
}

bool RecordingFeed::readMore(History& history) {
    return reader_.readMore([&](const record::Row& row) {
        const double t = timeline_.timeOf(row);
        // The history decides where the line breaks, and the summary is given the same answer.
        const bool gap = history.add(t, channelValues(row.reading), outputOf(row.reading));
        summary_.add(sampleOf(t, row.reading, gap));
    });
}

}  // namespace pm48::chart
