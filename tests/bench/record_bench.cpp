// SPDX-License-Identifier: GPL-3.0-or-later
// Recording rows to a file: a frame decoded, formatted as CSV or JSON Lines
// and written with its own write(), against the peer of writing the same
// rows already formatted (the cost of the system call alone). Reports rows a
// second; the recorder must keep up with far more than the meter's 36 frames
// a second, at least 200,000 rows a second. And what recording adds to the
// window's own work on a frame: the receive path with and without a
// recording of every frame (windowRecording/1 against windowRecording/0);
// the difference in time a frame, times 36, is the cost a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fake/fake_serial.h"
#include "program/program.h"
#include "protocol/frame.h"
#include "record/file_sink.h"
#include "record/reading_decoder.h"
#include "record/readings.h"
#include "record/recorder.h"

namespace {

using namespace pm48::record;

constexpr int kFrames = 1024;

std::vector<pm48::protocol::FrameBody> frames() {
    std::vector<pm48::protocol::FrameBody> out;
    for (int i = 0; i < kFrames; ++i)
        out.push_back(pm48::protocol::buildBody({
            {"volt", 1000 + i % 9000},
            {"voltPoint", 1 + i % 4},
            {"amp", 2500 + i},
            {"ampPoint", 2},
            {"ampPrefix", i % 2},
            {"watt", 3000 + 7 * i},
            {"wattPoint", 3},
            {"wattPrefix", i % 2},
            {"fourth", 761 + i},
            {"fourthPoint", 1},
            {"temp", 200 + i % 150},
            {"ah", 9296 + 3 * i},
            {"ahPoint", 2},
            {"wh", 29412 + 11 * i},
            {"whPoint", 3},
            {"time", i % 3600},
            {"onOff", 1},
            {"mode", i % 2},
            {"set1", 120 + i % 50},
            {"set2", 50},
        }));
    return out;
}

struct BenchFile {
    std::string path =
        (std::filesystem::temp_directory_path() / ("pm48-record-bench-" + std::to_string(::getpid()))).string();
    ~BenchFile() { std::remove(path.c_str()); }
};

void decodeFormatWrite(benchmark::State& state) {
    const Format format = state.range(0) ? Format::JsonLines : Format::Csv;
    const auto bodies = frames();
    BenchFile file;
    auto opened = FileSink::open(file.path, OpenMode::Replace, format);
    std::int64_t now = 0;
    Recorder rec(*opened.sink, {[&now] { return 1797919431000 + now; }, [&now] { return now; }},
                 {.format = format, .syncEveryMs = 1'000'000'000});
    rec.start();
    std::size_t i = 0;
    for (auto _ : state) {
        now += 28;
        rec.add(decodeReading(bodies[i++ % kFrames], {}));
    }
    if (rec.error()) state.SkipWithError(rec.error()->c_str());
    state.SetItemsProcessed(rec.rows());
}
BENCHMARK(decodeFormatWrite)->Arg(0)->Arg(1)->ArgName("jsonl");

// The peer: the same rows formatted beforehand, one write() each.
void writeOnly(benchmark::State& state) {
    const Format format = state.range(0) ? Format::JsonLines : Format::Csv;
    const auto bodies = frames();
    std::vector<std::string> rows;
    for (int i = 0; i < kFrames; ++i) {
        std::string s;
        appendRow(s, format, Row{1797919431000 + 28 * i, 0.028 * i, decodeReading(bodies[i], {})});
        rows.push_back(std::move(s));
    }
    BenchFile file;
    auto opened = FileSink::open(file.path, OpenMode::Replace, format);
    std::size_t i = 0;
    for (auto _ : state)
        if (opened.sink->write(rows[i++ % kFrames])) state.SkipWithError("write failed");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(writeOnly)->Arg(0)->Arg(1)->ArgName("jsonl");

// The peer for the hand-written JSON Lines: the same row built and dumped
// with nlohmann::json (formatting only, no file).
void jsonRowByLibrary(benchmark::State& state) {
    const auto bodies = frames();
    std::size_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Reading r = decodeReading(bodies[i++ % kFrames], {});
        auto opt = [](const std::optional<double>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
        std::string time;
        appendIsoTime(time, 1797919431000 + static_cast<std::int64_t>(i) * 28);
        nlohmann::ordered_json j;
        j["time"] = time;
        j["elapsed_s"] = 0.028 * static_cast<double>(i);
        j["voltage_V"] = opt(r.voltage_V);
        j["current_A"] = opt(r.current_A);
        j["power_W"] = opt(r.power_W);
        j["fourth"] = opt(r.fourth);
        j["temperature_C"] = opt(r.temperature_C);
        j["charge_Ah"] = opt(r.charge_Ah);
        j["energy_Wh"] = opt(r.energy_Wh);
        j["clock"] = r.clock;
        j["clock_count"] = r.clock_count;
        j["output"] = *r.output;
        j["mode"] = *r.mode;
        j["setting1"] = opt(r.setting1);
        j["setting2"] = opt(r.setting2);
        j["selection"] = r.selection;
        bytes += j.dump().size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(jsonRowByLibrary);

// Ours, the same work: decode and format one JSON Lines row.
void jsonRowByHand(benchmark::State& state) {
    const auto bodies = frames();
    std::size_t i = 0;
    std::string out;
    for (auto _ : state) {
        const Reading r = decodeReading(bodies[i++ % kFrames], {});
        out.clear();
        appendRow(out, Format::JsonLines,
                  Row{1797919431000 + static_cast<std::int64_t>(i) * 28, 0.028 * static_cast<double>(i), r});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(jsonRowByHand);

void windowRecording(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    const auto bodies = frames();
    std::vector<std::vector<std::uint8_t>> lines;
    for (const auto& b : bodies) {
        auto l = pm48::protocol::toLine(b);
        lines.emplace_back(l.begin(), l.end());
    }
    pm48::Scheduler sched;
    pm48::FakeSerial serial([&sched] { return sched.now(); });
    const std::string port = "/dev/bench/tty1";
    serial.addDevice(port);
    pm48::Program program(sched, serial, pm48::PortMap({port}));
    Readings readings(program);
    BenchFile file;
    auto opened = FileSink::open(file.path, OpenMode::Replace, Format::Csv);
    Recorder rec(*opened.sink, {[&sched] { return 1797919431000 + sched.now(); }, [&sched] { return sched.now(); }},
                 {.syncEveryMs = 1'000'000'000});
    pm48::Subscription adding;
    if (recording) adding = readings.reading.subscribe([&rec](const Reading& r) { rec.add(r); });
    program.load();
    sched.advance(2000);  // the port search opens the port
    rec.start();
    std::size_t i = 0;
    for (auto _ : state) serial.deliver(port, lines[i++ % kFrames]);
    if (!program.form.state.meterViewShown) state.SkipWithError("no frame was accepted");
    if (recording && rec.rows() != static_cast<std::int64_t>(state.iterations())) state.SkipWithError("rows missing");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(windowRecording)->Arg(0)->Arg(1)->ArgName("recording");

}  // namespace
