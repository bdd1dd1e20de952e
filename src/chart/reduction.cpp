// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace pm48::chart {

namespace {

constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();

struct Column {
    bool any = false;
    long index = 0;
    PlotPoint first{}, min{}, max{}, last{};

    void add(const Summary& s) {
        const double mid = s.t + (s.tEnd - s.t) / 2;
        if (!any) {
            any = true;
            first = {s.t, s.first};
            min = {mid, s.min};
            max = {mid, s.max};
        } else {
            if (s.min < min.v) min = {mid, s.min};
            if (s.max > max.v) max = {mid, s.max};
        }
        last = {s.tEnd, s.last};
    }

    void flushInto(std::vector<PlotPoint>& out) {
        if (!any) return;
        any = false;
        // Of a minimum and a maximum at the same time (inside one bucket),
        // the one nearer the first value comes first.
        const bool minFirst = min.t < max.t || (min.t == max.t && first.v - min.v <= max.v - first.v);
        std::array<PlotPoint, 4> pts = {first, minFirst ? min : max, minFirst ? max : min, last};
        std::stable_sort(pts.begin(), pts.end(), [](const PlotPoint& a, const PlotPoint& b) { return a.t < b.t; });
        for (const PlotPoint& p : pts) {
            if (!out.empty() && out.back().t == p.t && out.back().v == p.v) continue;
            out.push_back(p);
        }
    }
};

}  // namespace

std::vector<PlotPoint> reduceToColumns(std::span<const Summary> points, double t0, double t1, int columns) {
    std::vector<PlotPoint> out;
    if (columns <= 0 || !(t1 > t0)) return out;
    const double perColumn = (t1 - t0) / columns;
    auto columnOf = [&](double t) -> long {
        if (t < t0) return -1;
        if (t > t1) return columns;
        return std::min<long>(columns - 1, static_cast<long>((t - t0) / perColumn));
    };
    auto breakLine = [&] {
        if (!out.empty() && !std::isnan(out.back().v)) out.push_back({out.back().t, kBreak});
    };
    Column col;
    for (const Summary& s : points) {
        const bool unknown = std::isnan(s.last);
        if (s.breakBefore || unknown) {
            col.flushInto(out);
            breakLine();
            if (unknown) continue;
        }
        const long c = columnOf(s.t);
        if (col.any && c != col.index) col.flushInto(out);
        col.index = c;
        col.add(s);
    }
    col.flushInto(out);
    return out;
}

}  // namespace pm48::chart
