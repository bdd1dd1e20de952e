// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's live history: a day at 36 frames a second (3,110,400
// readings) into the live tiers. Reports the heap it holds at the end
// (mallinfo2, so the deques' blocks and the allocator's slack count) beside
// the store's own estimate, and the time an added reading costs. The limit
// for the heap is 64 MiB. Also the drawing query: a whole day and the last
// ten minutes reduced onto 1000 columns.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>

#include "chart/history.h"
#include "chart/reduction.h"

namespace {

using namespace pm48::chart;

constexpr int kDay = 36 * 86400;

ChannelValues readingAt(int i) {
    const float f = static_cast<float>(std::sin(i * 1e-4));
    return {12.f + f, 1.5f + 0.1f * f, 18.f + f, 25.f, i * 1e-5f, i * 1.2e-4f, 0.76f};
}

void fill(History& h, int n) {
    for (int i = 0; i < n; ++i) h.add(i / 36.0, readingAt(i));
}

double heapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1 << 20); }

void liveHistoryOfADay(benchmark::State& state) {
    for (auto _ : state) {
        malloc_trim(0);
        const double before = heapMiB();
        History h;
        fill(h, kDay);
        state.counters["heap_MiB"] = heapMiB() - before;
        state.counters["estimate_MiB"] = static_cast<double>(h.bytes()) / (1 << 20);
        state.counters["ns_per_reading"] =
            benchmark::Counter(kDay, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        benchmark::DoNotOptimize(h.count());
    }
}
BENCHMARK(liveHistoryOfADay)->Unit(benchmark::kMillisecond)->Iterations(1);

// What one drawing of a span costs: the query and the reduction of one figure
// onto 1000 columns, from the live tiers (arg: span in s) or a day-long
// recording's (every row kept).
void drawFrom(benchmark::State& state, const History& h) {
    const double span = static_cast<double>(state.range(0));
    const double t1 = h.lastTime(), t0 = t1 - span;
    std::size_t points = 0;
    for (auto _ : state) {
        auto s = h.summaries(Channel::Voltage, t0, t1, span / 1000);
        auto p = reduceToColumns(s, t0, t1, 1000);
        points = p.size();
        benchmark::DoNotOptimize(p.data());
    }
    state.counters["points"] = static_cast<double>(points);
}

void drawSpan(benchmark::State& state) {
    static const History h = [] {
        History x;
        fill(x, kDay);
        return x;
    }();
    drawFrom(state, h);
}
BENCHMARK(drawSpan)->Arg(60)->Arg(600)->Arg(999)->Arg(3600)->Arg(86400)->Unit(benchmark::kMicrosecond);

void drawRecordingSpan(benchmark::State& state) {
    static const History h = [] {
        History x(History::recordingTiers());
        fill(x, kDay);
        return x;
    }();
    drawFrom(state, h);
}
BENCHMARK(drawRecordingSpan)->Arg(60)->Arg(600)->Arg(999)->Arg(3600)->Arg(86400)->Unit(benchmark::kMicrosecond);

}  // namespace
