// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: a window built over 256 port numbers, some with a device behind
// them, and its Load event, which probes every port number.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fake/fake_serial.h"
#include "platform/port_map.h"
#include "platform/scheduler.h"
#include "program/program.h"

namespace {

void startUpOver256Ports(benchmark::State& state) {
    std::vector<std::string> paths;
    pm48::FakeSerial serial;
    for (int n = pm48::kFirstPort; n <= pm48::kLastPort; ++n) {
        paths.push_back("/dev/bench/tty" + std::to_string(n));
        // Every eighth port free, a few held by others or refused.
        if (n % 8 == 1)
            serial.addDevice(paths.back());
        else if (n % 61 == 0)
            serial.addDevice(paths.back(), pm48::FakeSerial::Device::Busy);
        else if (n % 97 == 0)
            serial.addDevice(paths.back(), pm48::FakeSerial::Device::Denied);
    }
    const pm48::PortMap map(paths);
    std::size_t listed = 0;
    for (auto _ : state) {
        pm48::Scheduler sched;
        pm48::Program program(sched, serial, map);
        program.load();
        listed = program.form.cboComPort.list().size();
        benchmark::DoNotOptimize(listed);
    }
    if (listed != 32 + 4) state.SkipWithError("port discovery did not list the expected ports");
    state.counters["ports_listed"] = static_cast<double>(listed);
}
BENCHMARK(startUpOver256Ports)->Unit(benchmark::kMicrosecond);

}  // namespace
