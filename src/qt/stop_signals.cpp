// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace pm48 {

namespace {

// A handler reaches only what is global. -1: no StopSignals.
int stopPipe[2] = {-1, -1};

void requestStop(int) {
    const int saved = errno;  // the code the handler interrupted may be about to read it
    const char c = 's';
    // Non-blocking: when the pipe is full a stop is already on its way.
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &c, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::initializer_list<int> signalNumbers, QObject* parent) : QObject(parent) {
    if (stopPipe[0] >= 0 || ::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(stopPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(stopPipe[0], bytes, sizeof bytes) > 0) {}
        emit stopRequested();
    });
    struct sigaction stop {};
    stop.sa_handler = requestStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;  // the event loop's system calls go on undisturbed
    for (const int sig : signalNumbers) {
        struct sigaction was {};
        if (::sigaction(sig, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
        if (::sigaction(sig, &stop, nullptr) == 0) handled_.emplace_back(sig, was);
    }
}

StopSignals::~StopSignals() {
    if (!notifier_) return;
    for (const auto& [sig, was] : handled_) ::sigaction(sig, &was, nullptr);
    notifier_.reset();
    ::close(stopPipe[0]);
    ::close(stopPipe[1]);
    stopPipe[0] = stopPipe[1] = -1;
}

}  // namespace pm48
