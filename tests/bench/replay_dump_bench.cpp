// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-replay's dumps over a long script: N cycles of a key click (one write
// of three bytes each) and a dump of one value, against the peer of the same
// cycles without the click. A dump costs what it shows, so both grow with N
// alone (the fitted complexity is O(N)) and the writes add little; when each
// dump rebuilt the whole write history, the cycles with writes grew as N².
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "script.h"

namespace {

void run(benchmark::State& state, bool click) {
    const auto cycles = static_cast<int>(state.range(0));
    std::int64_t written = 0;
    for (auto _ : state) {
        std::ostringstream out;
        pm48::Runner runner(out);
        int n = 1;
        for (const char* line : {"ports 3", "start", "wait 2000", "rx 3 frame volt=1"}) runner.line(n++, line);
        for (int i = 0; i < cycles; ++i) {
            if (click) runner.line(n++, "click");
            runner.line(n++, "wait 1000");
            runner.line(n++, "dump sentCount");
        }
        written = runner.program().form.state.sentCount;
        benchmark::DoNotOptimize(out.str().size());
    }
    if (written != (click ? 3 * cycles : 0)) state.SkipWithError("the clicks did not write what they should");
    state.SetComplexityN(cycles);
    state.counters["cycles_per_s"] = benchmark::Counter(cycles, benchmark::Counter::kIsIterationInvariantRate);
}

void clickAndDumpCycles(benchmark::State& state) { run(state, true); }
void dumpCyclesWithoutWrites(benchmark::State& state) { run(state, false); }

BENCHMARK(clickAndDumpCycles)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(dumpCyclesWithoutWrites)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
