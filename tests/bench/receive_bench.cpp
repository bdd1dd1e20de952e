// SPDX-License-Identifier: GPL-3.0-or-later
// The receive path on an open port after start-up and the first accepted
// frame: a stream of valid frames with changing readings, delivered as
// receive events of 1, 64 and 4096 bytes. Reports bytes and frames a second
// and how many new frames the observers were told of.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "fake/fake_serial.h"
#include "platform/port_map.h"
#include "platform/scheduler.h"
#include "program/program.h"
#include "protocol/frame.h"

namespace {

// 1024 frames: 53248 bytes, a whole number of 4096- and 64-byte events, so
// that the stream runs on without a seam when the events start over.
constexpr int kFrames = 1024;

std::vector<std::uint8_t> frameStream() {
    std::vector<std::uint8_t> out;
    for (int i = 0; i < kFrames; ++i) {
        pm48::protocol::FieldValues f = {
            {"volt", 1000 + i % 9000},
            {"voltPoint", 1 + i % 4},
            {"amp", 2500 + i},
            {"ampPoint", 2},
            {"ampPrefix", 1},
            {"watt", 3000 + 7 * i},
            {"wattPoint", 3},
            {"wattPrefix", i % 2},
            {"fourth", 761 + i},
            {"fourthPoint", 1},
            {"fourthBlink", i % 2},
            {"temp", 200 + i % 150},
            {"ah", 9296 + 3 * i},
            {"ahPoint", 2},
            {"wh", 29412 + 11 * i},
            {"whPoint", 3},
            {"time", i % 3600},
            {"colonBlink", 1},
            {"onOff", 1},
            {"mode", i % 2},
            {"set1", 120 + i % 50},
            {"set2", 50},
            {"select", (i / 128) % 8},
        };
        auto frame = pm48::protocol::buildLine(f);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

void receivePath(benchmark::State& state) {
    const auto chunk = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t> stream = frameStream();
    std::vector<std::vector<std::uint8_t>> events;
    for (std::size_t at = 0; at < stream.size(); at += chunk)
        events.emplace_back(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + chunk));

    pm48::Scheduler sched;
    pm48::FakeSerial serial([&sched] { return sched.now(); });
    const std::string port = "/dev/bench/tty1";
    serial.addDevice(port);
    pm48::Program program(sched, serial, pm48::PortMap({port}));
    long accepted = 0;
    pm48::Subscription counting =
        program.frameAccepted.subscribe([&](const pm48::protocol::FrameBody&) { ++accepted; });
    program.load();
    sched.advance(2000);  // the port search opens the port
    auto first = pm48::protocol::buildLine({{"volt", 1}});
    serial.deliver(port, {first.begin(), first.end()});
    if (!program.form.state.meterViewShown || program.form.Timer22.enabled()) {
        state.SkipWithError("the first frame was not accepted");
        return;
    }

    accepted = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        serial.deliver(port, events[next]);
        if (++next == events.size()) next = 0;
    }
    const auto bytes = static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(chunk);
    state.SetBytesProcessed(bytes);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(bytes) / pm48::protocol::kLineFrameLength, benchmark::Counter::kIsRate);
    state.counters["accepted"] = benchmark::Counter(static_cast<double>(accepted), benchmark::Counter::kIsRate);
    state.counters["per_byte"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(receivePath)->Arg(1)->Arg(64)->Arg(4096);

}  // namespace
