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
        // A bucket doesn't record when its extremes occurred, so they are placed halfway through
        // it; for a single reading that is its own time.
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
        // The sort is stable so that points at equal times keep the order chosen above, with first
        // leading and last closing.
        std::stable_sort(pts.begin(), pts.end(), [](const PlotPoint& a, const PlotPoint& b) { return a.t < b.t; });
        for (const PlotPoint& p : pts) {
            // A column holding one reading has four equal points, and only one of them is put out.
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
        // A point exactly at t1 would work out as column number columns, so it is held in the last
        // one.
        return std::min<long>(columns - 1, static_cast<long>((t - t0) / perColumn));
    };
    auto breakLine = [&] {
        // Breaks never pile up and never lead the output: a run of unknown points after a value
        // adds a single NaN point, at the time of the last value drawn.
        if (!out.empty() && !std::isnan(out.back().v)) out.push_back({out.back().t, kBreak});
    };
    Column col;
    for (const Summary& s : points) {
        // One test is enough for a bucket too, since a tier leaves last as NaN only when the
        // bucket had no known value of the figure.
        const bool unknown = std::isnan(s.last);
        if (s.breakBefore || unknown) {
            // The column so far must go out before the break, or its points would land on the far
            // side of it. A column with a break inside it therefore gives up to four points for
            // each side.
            col.flushInto(out);
            breakLine();
            if (unknown) continue;
        }
        const long c = columnOf(s.t);
        if (col.any && c != col.index) col.flushInto(out);
        col.index = c;
        col.add(s);
    }
    // The last column has no successor to push it out.
    col.flushInto(out);
    return out;
}

std::vector<LinePiece> linePieces(std::span<const PlotPoint> points, double t0, double t1, int columns,
                                  long chunkColumns) {
    std::vector<LinePiece> out;
    const double perColumn = (t1 - t0) / std::max(1, columns);
    auto chunkOf = [&](double t) {
        if (t < t0) return -1L;
        // With chunks of 64 columns, column 63 is in chunk 0 and column 64 in chunk 1.
        return static_cast<long>(std::floor((std::min(t, t1) - t0) / perColumn)) / chunkColumns;
    };
    bool open = false;  // a piece runs from out.back().begin to the point before i
    long chunk = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (std::isnan(points[i].v)) {
            if (open) out.back().end = i;
            open = false;
            continue;
        }
        const long c = chunkOf(points[i].t);
        if (open && c != chunk) {
            out.back().end = i;
            // Point i - 1 has a value, because a NaN point would have closed the piece. For five
            // points with a new chunk at index 3, the pieces are [0, 3) and [2, 5), sharing point
            // 2.
            out.push_back({i - 1, i});  // on from the point the last piece ended with
        } else if (!open) {
            out.push_back({i, i});
            open = true;
        }
        chunk = c;
    }
    if (open) out.back().end = points.size();
    return out;
}

std::optional<std::pair<double, double>> valueExtent(std::span<const PlotPoint> points, double t0, double t1) {
    // The bounds start crossed, so lo > hi still holds at the end only if no point counted.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const PlotPoint& p : points) {
        if (std::isnan(p.v) || p.t < t0 || p.t > t1) continue;
        lo = std::min(lo, p.v);
        hi = std::max(hi, p.v);
    }
    if (lo > hi) return std::nullopt;
    return std::pair{lo, hi};
}

}  // namespace pm48::chart
