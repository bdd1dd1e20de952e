// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a day-long recording as the chart does: 24 h at 36 rows a second
// (3,110,400 rows), CSV and JSON Lines, written here first with the
// recorder's own row format, then read whole into a recording's History. The
// baseline in the same run is reading the same file's bytes and counting its
// lines; the ratio says what parsing and storing add. The limit is 3 s.
// Also the same JSON Lines parsed with nlohmann::json, the peer of the
// reader's simdjson. The files (1.2 GB) are removed at the end. Then what the
// chart works out of the opened day besides its lines: the summary of all of
// it, and the capacity curve.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chart/capacity_curve.h"
#include "chart/history.h"
#include "chart/recording_feed.h"
#include "chart/run_summaries.h"
#include "record/row_format.h"

namespace {

using namespace pm48;
constexpr int kRows = 36 * 86400;

record::Row rowAt(int i) {
    record::Row row;
    const double s = i / 36.0;
    row.unixMs = 1797897600000 + static_cast<std::int64_t>(std::llround(s * 1000));
    row.elapsed_s = std::round(s * 1000) / 1000;
    record::Reading& r = row.reading;
    r.voltage_V = std::round((12.6 - 2.0 * s / 86400 + 0.01 * std::sin(i * 0.01)) * 100) / 100;
    r.current_A = std::round((1.5 + 0.002 * (i % 7)) * 1000) / 1000;
    r.power_W = std::round(*r.voltage_V * *r.current_A * 100) / 100;
    r.fourth = 0.761;
    r.temperature_C = 25.0 + (i / 3600) % 10 * 0.1;
    r.charge_Ah = std::round(1.5 * s / 3600 * 10000) / 10000;
    r.energy_Wh = std::round(18.0 * s / 3600 * 1000) / 1000;
    r.clock_count = static_cast<std::int32_t>(s) % 6000;
    r.clock = "12:34";
    r.output = "on";
    r.mode = "CC";
    r.setting1 = 12.5;
    r.setting2 = 1.5;
    r.selection = 0;
    return row;
}

const std::string& fileOf(record::Format f) {
    static std::string paths[2];
    static const struct Remover {
        ~Remover() {
            for (const std::string& p : paths)
                if (!p.empty()) std::remove(p.c_str());
        }
    } remover;
    std::string& path = paths[f == record::Format::Csv ? 0 : 1];
    if (!path.empty()) return path;
    path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/pm48-bench-day" +
           (f == record::Format::Csv ? ".csv" : ".jsonl");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::string text = record::headerLine(f);
    for (int i = 0; i < kRows; ++i) {
        record::appendRow(text, f, rowAt(i));
        if (text.size() > (1 << 20)) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return path;
}

void readBytes(benchmark::State& state, record::Format f) {
    const std::string& path = fileOf(f);
    std::vector<char> buf(4 << 20);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t lines = 0, bytes = 0;
        for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;) {
            bytes += static_cast<std::size_t>(n);
            for (const char* p = buf.data();
                 (p = static_cast<const char*>(std::memchr(p, '\n', buf.data() + n - p)));) {
                ++lines;
                ++p;
            }
        }
        ::close(fd);
        state.counters["MB"] = static_cast<double>(bytes) / 1e6;
        benchmark::DoNotOptimize(lines);
    }
}

void openRecording(benchmark::State& state, record::Format f) {
    const std::string& path = fileOf(f);
    for (auto _ : state) {
        chart::History history(chart::History::recordingTiers());
        chart::RecordingFeed feed(path);
        if (!feed.readMore(history)) state.SkipWithError(feed.error().c_str());
        if (feed.rows() != kRows) state.SkipWithError("not every row read");
        state.counters["rows"] = static_cast<double>(feed.rows());
        state.counters["history_MiB"] = static_cast<double>(history.bytes()) / (1 << 20);
        // The recording's summary is worked out while it is read.
        state.counters["charge_Ah"] = feed.summary().charge.value;
    }
}

// What the chart works out of an opened recording besides its lines: the
// summary of the span shown (here all of it) and the capacity curve.
void summariseRecording(benchmark::State& state, bool curve) {
    static chart::History history(chart::History::recordingTiers());
    if (history.empty()) {
        chart::RecordingFeed feed(fileOf(record::Format::Csv));
        if (!feed.readMore(history)) state.SkipWithError(feed.error().c_str());
    }
    for (auto _ : state) {
        if (curve) {
            const auto c = chart::capacityCurve(history, chart::Against::Charge, 1000);
            state.counters["points"] = static_cast<double>(c.points.size());
        } else {
            const auto s = chart::spanSummary(history, history.firstTime(), history.lastTime());
            state.counters["charge_Ah"] = s.charge.value;
        }
    }
}

// The peer for JSON Lines: each line parsed with nlohmann::json and its
// figures taken out, no history kept. It is why the reader uses simdjson.
void parseWithNlohmann(benchmark::State& state) {
    const std::string& path = fileOf(record::Format::JsonLines);
    static constexpr const char* kFigures[] = {"elapsed_s",     "voltage_V", "current_A", "power_W",  "fourth",
                                               "temperature_C", "charge_Ah", "energy_Wh", "setting1", "setting2"};
    for (auto _ : state) {
        std::ifstream in(path);
        double sum = 0;
        std::size_t rows = 0;
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || !j.contains("time")) continue;
            for (const char* k : kFigures)
                if (auto it = j.find(k); it != j.end() && it->is_number()) sum += it->get<double>();
            ++rows;
        }
        if (rows != kRows) state.SkipWithError("not every row read");
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK_CAPTURE(readBytes, csv, record::Format::Csv)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(openRecording, csv, record::Format::Csv)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(readBytes, jsonl, record::Format::JsonLines)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(openRecording, jsonl, record::Format::JsonLines)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(parseWithNlohmann)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(summariseRecording, span_summary, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(summariseRecording, capacity_curve, true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
