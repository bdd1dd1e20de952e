// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-sim: a simulated meter on a pseudo-terminal or a serial device. The
// behaviour is in Simulator; this file only moves bytes and time.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "about/version_text.h"
#include "capture_player.h"
#include "serial_line.h"
#include "sim_log.h"
#include "sim_options.h"
#include "simulator.h"

namespace {

// Sets up one session, then runs a single-threaded loop that writes what is due, sleeps in poll
// and hands received bytes on. Setup stops at the first failure, with status 2 for a bad command
// line or capture content and 1 for a file or line that cannot be opened. The signal handler only
// sets stopRequested, which the loop tests on each pass, so a requested stop leaves main normally
// with status 0.
volatile sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

std::int64_t monotonicUs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void installSignals() {
    struct sigaction stop {};
    stop.sa_handler = requestStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;  // no restart: poll() returns at once
    ::sigaction(SIGINT, &stop, nullptr);
    ::sigaction(SIGTERM, &stop, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pm48::sim;
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "pm48-sim: " << parsed.error << '\n';
        return 2;
    }
    CommandLine cmd = parsed.line;
    if (cmd.help) {
        std::cout << usageText();
        return 0;
    }
    if (cmd.version) {
        std::cout << pm48::versionText("pm48-sim");
        return 0;
    }
    // Loaded before the line is opened, so a bad capture ends the run before any terminal path is
    // printed.
    std::vector<CapturedEvent> captured;
    if (!cmd.playPath.empty()) {
        std::ifstream in(cmd.playPath);
        if (!in) {
            std::cerr << "pm48-sim: cannot read " << cmd.playPath << ": " << std::strerror(errno) << '\n';
            return 1;
        }
        LoadedCapture loaded = loadCapture(in);
        if (!loaded.error.empty()) {
            std::cerr << "pm48-sim: " << cmd.playPath << ": " << loaded.error << '\n';
            return 2;
        }
        captured = std::move(loaded.events);
    }
    installSignals();
    cmd.sim.seed = cmd.seed ? *cmd.seed : std::random_device{}();

    std::string error;
    SerialLine line =
        cmd.device.empty() ? SerialLine::openPseudoTerminal(error) : SerialLine::openDevice(cmd.device, error);
    if (!error.empty()) {
        std::cerr << "pm48-sim: " << error << '\n';
        return 1;
    }
    std::ofstream logFile;
    if (!cmd.logPath.empty()) {
        // Opening truncates, so it waits until the line is open: a run that cannot get its line
        // leaves an earlier log as it was.
        logFile.open(cmd.logPath, std::ios::out | std::ios::trunc);
        if (!logFile) {
            std::cerr << "pm48-sim: cannot write the log " << cmd.logPath << ": " << std::strerror(errno) << '\n';
            return 1;
        }
    }
    // endl flushes, so a program reading the path through a pipe gets it now and not when the
    // buffer fills.
    std::cout << line.path() << std::endl;

    // One origin for the simulator, the log and the player, so their times can be compared.
    const std::int64_t start = monotonicUs();
    Simulator sim(cmd.sim, start);
    std::unique_ptr<SimLog> log;
    if (logFile.is_open()) {
        log = std::make_unique<SimLog>(logFile, start);
        sim.onFrame = [&](const SentFrame& f) { log->frame(f); };
        sim.onCommand = [&](const TakenCommand& c) { log->command(c); };
    }

    std::unique_ptr<CapturePlayer> player;
    if (!cmd.playPath.empty()) player = std::make_unique<CapturePlayer>(std::move(captured), cmd.sim.speed, start);

    std::uint8_t buf[4096];
    while (!stopRequested) {
        const std::int64_t now = monotonicUs();
        for (const auto& w : player ? player->writesDue(now) : sim.writesDue(now)) line.write(w);
        // The clock is read again because the writes took time; using now would oversleep by that
        // much.
        const std::int64_t waitUs = (player ? player->nextWakeUs(now) : sim.nextWakeUs()) - monotonicUs();
        pollfd p{line.fd(), POLLIN, 0};
        // Rounded up to whole milliseconds: 1500 us waits 2 ms, and 1 us waits 1 ms instead of
        // spinning at 0. An overdue wake becomes 0, since a negative timeout would block without
        // limit.
        const int ready = ::poll(&p, 1, waitUs > 0 ? static_cast<int>((waitUs + 999) / 1000) : 0);
        if (ready < 0 && errno != EINTR) {
            std::cerr << "pm48-sim: " << std::strerror(errno) << '\n';
            return 1;
        }
        if (ready <= 0) continue;
        // A hang-up comes with POLLIN and reads that give nothing: what was
        // still there is read first, then the end of the line is the end.
        // Only a device can go away: the pseudo-terminal's slave is held open here.
        ssize_t n = -1;
        if (p.revents & POLLIN) {
            n = ::read(line.fd(), buf, sizeof buf);
            // While a capture plays, input is still read but dropped; left unread, it would keep
            // poll returning at once.
            if (n > 0 && !player)
                sim.receive(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)), monotonicUs());
            else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                std::cerr << "pm48-sim: " << line.path() << ": " << std::strerror(errno) << '\n';
                return 1;
            }
        }
        // Without POLLIN n is still -1, so an error flag alone ends the run; a read that merely
        // found nothing yet goes round again.
        if (n == 0 || (n < 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))) {
            std::cerr << "pm48-sim: " << line.path() << " is gone\n";
            return 1;
        }
    }
    return 0;
}
