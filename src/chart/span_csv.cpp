// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/span_csv.h"

#include <charconv>
#include <cmath>

#include "record/row_format.h"

namespace pm48::chart {

std::string spanCsv(const History& history, double t0, double t1, std::int64_t originUnixMs,
                    const std::vector<Channel>& shown, double runStart) {
    std::string out = "time,elapsed_s";
    for (Channel c : shown) {
        out.push_back(',');
        out.append(channelInfo(c).column);
    }
    out.append("\r\n");
    history.forEachFinest(t0, t1, [&](double t, const ChannelValues& v) {
        // History time counts from originUnixMs, while elapsed_s counts from runStart: with
        // runStart 2, a reading at 5.25 is stamped origin + 5250 ms and has elapsed_s 3.250.
        record::appendIsoTime(out, originUnixMs + std::llround(t * 1000));
        out.push_back(',');
        char elapsed[32];
        auto e = std::to_chars(elapsed, elapsed + sizeof elapsed, t - runStart, std::chars_format::fixed, 3);
        // to_chars writes no terminating zero, so the text's end comes from the returned pointer.
        out.append(elapsed, e.ptr);
        for (Channel c : shown) {
            out.push_back(',');
            const float x = v[index(c)];
            // The comma is already written, so an unknown figure leaves an empty field and the
            // later columns stay under their headings.
            if (std::isnan(x)) continue;
            char buf[32];
            // The shortest text that reads back as the same float.
            auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
            out.append(buf, res.ptr);
        }
        out.append("\r\n");
    });
    return out;
}

}  // namespace pm48::chart
