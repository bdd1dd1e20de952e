// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is drawn of a series: at most four points a pixel column (the first,
// the minimum, the maximum and the last, in time order), so a day of
// readings draws as fast as a minute and no spike disappears. A break in the
// input (a gap, an unknown value) stays a break: a NaN point, across which
// the line is not drawn.
//
// The reduced line is drawn in pieces: one from break to break, and each of
// those cut again every few dozen columns, the next piece starting at the
// point the one before ended with. While the axes stay put, new readings
// change only the newest piece, so the others need neither be worked out nor
// painted again.
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "chart/summary.h"

namespace pm48::chart {

struct PlotPoint {
    double t;
    double v;  // NaN: the line breaks here
};

// points in time order; columns of equal width from t0 to t1. Points before
// t0 or after t1 reduce as one column each, so the line runs on to the edges.
std::vector<PlotPoint> reduceToColumns(std::span<const Summary> points, double t0, double t1, int columns);

// Columns a piece of line spans at most.
inline constexpr long kChunkColumns = 64;

// Points [begin, end) of a reduced line, drawn as one joined line.
struct LinePiece {
    std::size_t begin, end;
    bool operator==(const LinePiece&) const = default;
};

// The pieces of a reduced line over the same t0, t1 and columns: cut at each
// break (the NaN point belongs to none) and where a point falls in another
// chunk of chunkColumns columns than the one before it, the new piece
// starting again at that point before it. A point before t0 is a chunk of
// its own; one after t1 counts as at t1.
std::vector<LinePiece> linePieces(std::span<const PlotPoint> points, double t0, double t1, int columns,
                                  long chunkColumns = kChunkColumns);

// The lowest and highest value drawn from t0 to t1; none when no point there
// has a value.
std::optional<std::pair<double, double>> valueExtent(std::span<const PlotPoint> points, double t0, double t1);

}  // namespace pm48::chart
