// SPDX-License-Identifier: GPL-3.0-or-later
// The point reduction: for a table of series (spikes, steps, gaps, unknown
// values, sparse and bucketed input) every pixel column keeps its minimum and
// maximum, holds at most four points, and the line breaks exactly where the
// input does; the reduced line's pieces (cut at breaks and into chunks of
// columns) join into that line again. How the buckets are made is left to
// history_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "chart/reduction.h"

namespace {

using pm48::chart::PlotPoint;
using pm48::chart::reduceToColumns;
using pm48::chart::Summary;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Stands for a single reading: it starts and ends at t, and its first, minimum, maximum and last
// are all v, so whatever the reduction keeps of it is the reading itself.
Summary reading(double t, float v, bool breakBefore = false) { return {t, t, v, v, v, v, breakBefore}; }

// The input must be in time order, since the check searches it by start time. A run of unknown
// values with no known one between counts as one break.
struct Case {
    std::string name;
    std::vector<Summary> input;
    double t0, t1;
    int columns;
    int breaks;  // NaN points expected in the output
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// n readings at 36 a second from time 0, value f(i).
std::vector<Summary> stream(int n, const std::function<float(int)>& f) {
    std::vector<Summary> v;
    for (int i = 0; i < n; ++i) v.push_back(reading(i / 36.0, f(i)));
    return v;
}

std::vector<Case> cases() {
    std::vector<Case> c;
    // 3600 s on 800 columns is 4.5 s, or 162 readings, a column. Reading 77777 falls at 2160.5 s
    // in column 480 and reading 1234 at 34.3 s in column 7, each a single value that thinning by
    // picking every nth reading would lose.
    c.push_back({"one spike up and one down in an hour at 36 a second",
                 stream(129600, [](int i) { return i == 77777  ? 50.f
                                                   : i == 1234 ? -20.f
                                                               : 12.f + (i % 7) * 0.01f; }),
                 0, 3600, 800, 0});
    c.push_back({"a spike in the very last reading", stream(36000, [](int i) { return i == 35999 ? 9.f : 1.f; }), 0,
                 1000, 333, 0});
    // Columns are 10 s wide: reading 9000 is at 250 s, exactly where column 25 starts, and reading
    // 20000 at 555.6 s, inside column 55, which must therefore show both 10 and 5.
    c.push_back({"steps on a column boundary and inside a column",
                 stream(36000, [](int i) { return i < 9000    ? 0.f
                                                  : i < 20000 ? 10.f
                                                              : 5.f; }), 0, 1000, 100, 0});
    {
        auto v = stream(3600, [](int i) { return static_cast<float>(std::sin(i / 100.0)); });
        v.erase(v.begin() + 1000, v.begin() + 1400);  // 11 s without frames
        // The flag goes on after the erase, when index 1000 holds what was reading 1400, the first
        // one past the gap. The second erase counts in the shortened vector, so it takes out the
        // former readings 2400 to 2499.
        v[1000].breakBefore = true;
        v.erase(v.begin() + 2000, v.begin() + 2100);
        v[2000].breakBefore = true;
        c.push_back({"two gaps, each a break", v, 0, 100, 50, 2});
    }
    {
        auto v = stream(720, [](int) { return 3.f; });
        // Reading 100 is at 2.8 s and the columns are 10 s wide, so column 0 belongs to two pieces
        // of line, and each piece needs its own minimum and maximum there.
        v[100].breakBefore = true;  // a gap inside one column
        c.push_back({"a gap inside one column", v, 0, 20, 2, 1});
    }
    // Ten unknown values in a row make one break and the lone one at 2000 another, hence two and
    // not eleven.
    c.push_back({"unknown values break the line",
                 stream(3600, [](int i) { return i >= 500 && i < 510 ? kNaN
                                                 : i == 2000         ? kNaN
                                                                     : 1.f + i % 3; }), 0,
                 100, 40, 2});
    // Readings are 28 ms apart and columns 2 ms wide, so each reading has a column to itself and a
    // dropped one shows as a missing column.
    c.push_back({"fewer readings than columns are all kept", stream(30, [](int i) { return float(i * i % 11); }), 0, 1,
                 500, 0});
    {
        // Buckets of ten seconds: a bucket's minimum and maximum are points.
        std::vector<Summary> v;
        // Ten buckets share a column of 100 s. Bucket 100 dips to -4 and bucket 200 rises to 99
        // while their first and last stay at 5, so a reduction reading only those two values would
        // miss both.
        for (int b = 0; b < 360; ++b)
            v.push_back({b * 10.0, b * 10.0 + 9.9, 5.f, b == 100 ? -4.f : 4.f, b == 200 ? 99.f : 6.f, 5.f, b == 300});
        c.push_back({"buckets with a hidden spike and a break", v, 0, 3600, 36, 1});
    }
    // The readings run from 0 to nearly 100 s around a span of 10 to 90 s. The check files the
    // outer ones under columns -1 and 20, and both must appear in the output.
    c.push_back({"points beyond both ends are kept for the edges", stream(3600, [](int i) { return float(i % 5); }), 10,
                 90, 20, 0});
    return c;
}

// Min and max of the input and the output, per column, per piece of line.
struct ColumnRange {
    // Starting from the infinities lets the first value replace both, and a range that never got a
    // point cannot equal a real one.
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    int points = 0;
};

class ReductionTable : public testing::TestWithParam<Case> {};

// Files input and output under the same (piece, column) keys and compares the two maps. Values are
// compared exactly, as the reduction has to pass readings on and not average them.
TEST_P(ReductionTable, keepsEveryColumnsMinimumAndMaximumAndBreaksWhereTheInputDoes) {
    const Case& c = GetParam();
    const std::vector<PlotPoint> out = reduceToColumns(c.input, c.t0, c.t1, c.columns);
    const double w = (c.t1 - c.t0) / c.columns;
    auto column = [&](double t) {
        if (t < c.t0) return -1L;
        if (t > c.t1) return long(c.columns);
        // A time equal to t1 divides out to one past the last column; the clamp puts it in the
        // last. With 50 columns over 100 s, t = 100 gives 50 and becomes 49.
        return std::min<long>(c.columns - 1, long((t - c.t0) / w));
    };

    // The input, per (piece, column); a piece starts at every break or unknown value.
    std::map<std::pair<int, long>, ColumnRange> in, got;
    int piece = 0;
    bool broken = false;
    for (const Summary& s : c.input) {
        if (std::isnan(s.last)) {
            // Remembered until the next known value, so that a run of unknown values, or one
            // followed by a flagged reading, starts just one new piece.
            broken = true;
            continue;
        }
        if (s.breakBefore || broken) ++piece;
        broken = false;
        auto& r = in[{piece, column(s.t)}];
        r.min = std::min<double>(r.min, s.min);
        r.max = std::max<double>(r.max, s.max);
    }
    // The output, walked the same way: a NaN point is a break.
    piece = 0;
    int breaks = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (std::isnan(out[i].v)) {
            ++breaks;
            ++piece;
            continue;
        }
        if (i > 0) { EXPECT_GE(out[i].t, out[i - 1].t) << "points in time order"; }
        // A bucket's minimum and maximum sit in its middle: count them in its column.
        double t = out[i].t;
        // Finds the last summary that starts at or before the point. If the point lies within it,
        // the summary's start decides the column, as it did for the input: a point at 1004.95 s in
        // the bucket from 1000 to 1009.9 s is filed at 1000 s.
        auto at =
            std::upper_bound(c.input.begin(), c.input.end(), t, [](double x, const Summary& s) { return x < s.t; });
        if (at != c.input.begin() && t <= std::prev(at)->tEnd) t = std::prev(at)->t;
        auto& r = got[{piece, column(t)}];
        r.min = std::min(r.min, out[i].v);
        r.max = std::max(r.max, out[i].v);
        ++r.points;
    }
    EXPECT_EQ(breaks, c.breaks);
    // Has to hold before the loop: with equal sizes and a match for every input key, the output
    // can have no extra column either.
    ASSERT_EQ(got.size(), in.size()) << "the same pieces of line over the same columns";
    for (const auto& [key, r] : in) {
        const auto& g = got[key];
        EXPECT_EQ(g.min, r.min) << "piece " << key.first << " column " << key.second;
        EXPECT_EQ(g.max, r.max) << "piece " << key.first << " column " << key.second;
        EXPECT_LE(g.points, 4) << "piece " << key.first << " column " << key.second;
    }
    // Four points for each column and for the two outside the span. A break adds its NaN point and
    // may split a column in two, which allows four more: five a break.
    EXPECT_LE(out.size(), std::size_t(4 * (c.columns + 2) + 5 * c.breaks));
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// two case names must not differ in punctuation alone. The cast matters because isalnum is
// undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Series, ReductionTable, testing::ValuesIn(cases()), [](const auto& info) {
    std::string n;
    for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

// A single column of 10 s takes in all four readings: first 5, maximum 9, minimum 1, last 4.
// Putting the minimum ahead of the maximum would draw a zigzag that the readings never made.
TEST(Reduction, keepsTheTimeOrderOfMinimumAndMaximumInsideAColumn) {
    // Up to the maximum, then down to the minimum: drawn in that order.
    std::vector<Summary> in = {reading(0, 5), reading(1, 9), reading(2, 1), reading(3, 4)};
    auto out = reduceToColumns(in, 0, 10, 1);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].v, 9);
    EXPECT_EQ(out[2].v, 1);
    EXPECT_EQ(out[3].v, 4);
}

// Readings exist in both calls, but zero columns or a span from 5 to 5 leaves no column width to
// sort them by, so the result is empty.
TEST(Reduction, drawsNothingForNoColumnsOrAnEmptySpan) {
    std::vector<Summary> in = {reading(0, 5), reading(1, 9)};
    EXPECT_TRUE(reduceToColumns(in, 0, 10, 0).empty());
    EXPECT_TRUE(reduceToColumns(in, 5, 5, 100).empty());
}

namespace pieces {

using pm48::chart::LinePiece;
using pm48::chart::linePieces;
using pm48::chart::valueExtent;

constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();

// The wanted pieces are half-open ranges of indexes into points.
struct PieceCase {
    std::string name;
    std::vector<PlotPoint> points;
    double t0, t1;
    int columns;
    long chunkColumns;
    std::vector<LinePiece> want;
};
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

}  // namespace pieces
}  // namespace

namespace pm48::chart {
// Sits in the namespace of LinePiece because GoogleTest finds it by argument-dependent lookup; in
// the unnamed namespace it would not be found.
void PrintTo(const LinePiece& p, std::ostream* os) { *os << "[" << p.begin << ", " << p.end << ")"; }
}  // namespace pm48::chart

namespace {
namespace pieces {

// One point at each of these times, value 1.
std::vector<PlotPoint> at(std::initializer_list<double> times) {
    // A break made here has NaN for its time as well as its value, so linePieces has to cut there
    // without relying on the time.
    std::vector<PlotPoint> v;
    for (double t : times) v.push_back({t, std::isnan(t) ? kBreak : 1.0});
    return v;
}

// For the times 5, 35, 45, 79, 81, 99 the chunks hold indexes 0-1, 2-3 and 4-5, but the second and
// third pieces start one index early, on the point before, so that the drawn line has no hole at
// the chunk's edge: {0, 2}, {1, 4}, {3, 6}. After a break nothing is shared, and the break's own
// index is in no piece.
std::vector<PieceCase> pieceCases() {
    // 0 to 100 s on 10 columns of 10 s, chunks of 4 columns: 0-40, 40-80, 80-100.
    return {
        {"nothing to draw", {}, 0, 100, 10, 4, {}},
        {"all in one chunk", at({1, 12, 25, 39.9}), 0, 100, 10, 4, {{0, 4}}},
        {"across three chunks, each on from the point before it",
         at({5, 35, 45, 79, 81, 99}),
         0,
         100,
         10,
         4,
         {{0, 2}, {1, 4}, {3, 6}}},
        {"a break ends a piece; the next starts afresh", at({5, 15, kBreak, 25, 30}), 0, 100, 10, 4, {{0, 2}, {3, 5}}},
        {"a break at a chunk's edge", at({30, 39, kBreak, 41, 50}), 0, 100, 10, 4, {{0, 2}, {3, 5}}},
        {"one point between two breaks is a piece",
         at({5, kBreak, 15, kBreak, 25}),
         0,
         100,
         10,
         4,
         {{0, 1}, {2, 3}, {4, 5}}},
        {"a break first and last", at({kBreak, 5, 6, kBreak}), 0, 100, 10, 4, {{1, 3}}},
        {"a point before the span is a chunk of its own", at({-3, 2, 3}), 0, 100, 10, 4, {{0, 1}, {0, 3}}},
        {"points after the span count as at its end", at({70, 79, 100, 130}), 0, 100, 10, 4, {{0, 2}, {1, 4}}},
        {"a point at the end of a span of whole chunks is the next chunk",
         at({60, 79, 80}),
         0,
         80,
         8,
         4,
         {{0, 2}, {1, 3}}},
        {"the chart's 64 columns", at({0, 63.9, 64, 127.9, 128, 191.9}), 0, 200, 200, 64, {{0, 2}, {1, 4}, {3, 6}}},
    };
}

class LinePieceTable : public testing::TestWithParam<PieceCase> {};

TEST_P(LinePieceTable, cutsAtBreaksAndChunksAndGoesOnFromTheLastPoint) {
    const PieceCase& c = GetParam();
    EXPECT_EQ(linePieces(c.points, c.t0, c.t1, c.columns, c.chunkColumns), c.want);
}

INSTANTIATE_TEST_SUITE_P(Lines, LinePieceTable, testing::ValuesIn(pieceCases()), [](const auto& info) {
    std::string n;
    for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

TEST(LinePieces, joinedAgainAreTheReducedLineAndSpanAChunkEach) {
    // An hour at 36 a second, with two gaps, reduced onto 1000 columns.
    std::vector<Summary> in;
    for (int i = 0; i < 129600; ++i) {
        // Leaves out 11 s of readings; number 40400, the first after them, carries the break flag.
        // The unknown value at 90000 makes the second break, at 2500 s, and both lie inside the
        // span.
        if (i >= 40000 && i < 40400) continue;
        in.push_back(reading(i / 36.0, i == 90000 ? kNaN : float(i % 13), i == 40400));
    }
    const double t0 = 100, t1 = 3500;
    const int columns = 1000;
    const auto points = reduceToColumns(in, t0, t1, columns);
    // No chunk size is given, so the default must agree with kChunkColumns, which the check below
    // divides by.
    const auto cut = linePieces(points, t0, t1, columns);
    std::vector<PlotPoint> joined;
    const double perColumn = (t1 - t0) / columns;
    for (std::size_t k = 0; k < cut.size(); ++k) {
        ASSERT_LT(cut[k].begin, cut[k].end);
        // A piece that goes on starts on the last point of the one before: {0, 2} then {1, 4}
        // gives 1 + 1 == 2. Any other start means that a break lies just before it, and it is put
        // back so that the joined line can match point by point.
        const bool goesOn = k > 0 && cut[k].begin + 1 == cut[k - 1].end;
        if (k > 0 && !goesOn) joined.push_back({points[cut[k].begin - 1].t, kBreak});
        for (std::size_t j = cut[k].begin + (goesOn ? 1 : 0); j < cut[k].end; ++j) {
            ASSERT_FALSE(std::isnan(points[j].v));
            joined.push_back(points[j]);
        }
        // After the joint, every point of a piece is in one chunk of columns.
        const auto chunk = [&](double t) {
            return t < t0 ? -1L : long(std::floor((std::min(t, t1) - t0) / perColumn)) / pm48::chart::kChunkColumns;
        };
        // The shared first point is left out, as it belongs to the chunk before.
        for (std::size_t j = cut[k].begin + (goesOn ? 1 : 0); j < cut[k].end; ++j)
            EXPECT_EQ(chunk(points[j].t), chunk(points[cut[k].end - 1].t)) << "piece " << k;
    }
    ASSERT_EQ(joined.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // NaN equals nothing, itself included, so breaks are compared by isnan and only real
        // points by value.
        EXPECT_EQ(std::isnan(joined[i].v), std::isnan(points[i].v)) << i;
        if (!std::isnan(points[i].v)) { EXPECT_EQ(joined[i].v, points[i].v) << i; }
    }
    // A lower bound only: points before the span and a last, partly filled chunk add pieces of
    // their own.
    EXPECT_GE(cut.size(), std::size_t(columns / pm48::chart::kChunkColumns + 2)) << "chunks and the two breaks";
}

// The span includes its start: 2 at time 0 is the minimum, while -50 and 99 lie outside and the
// break is skipped. With no real point in the span there is no extent, rather than a NaN or a
// neighbour's value.
TEST(LinePieces, valueExtentIsWhatIsDrawnInsideTheSpan) {
    const std::vector<PlotPoint> points = {{-1, -50}, {0, 2}, {3, kBreak}, {4, 7}, {9, 3}, {10, 5}, {11, 99}};
    EXPECT_EQ(valueExtent(points, 0, 10), std::pair(2.0, 7.0));
    EXPECT_EQ(valueExtent(points, 3.5, 3.9), std::nullopt) << "no point there";
    EXPECT_EQ(valueExtent(std::vector<PlotPoint>{{1, kBreak}}, 0, 10), std::nullopt);
}

}  // namespace pieces

}  // namespace
