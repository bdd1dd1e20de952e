// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace pm48::sim::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (const std::string& add : env) {
        const std::string name = add.substr(0, add.find('=') + 1);
        std::erase_if(envStrings, [&](const std::string& s) { return s.rfind(name, 0) == 0; });
        envStrings.push_back(add);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], failed[2];  // failed: the child's errno should it not start
    if (::pipe(out) != 0 || ::pipe2(failed, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // It ends with the test, however the test ends (a crash, a time
        // limit): a program left running keeps its serial locks, and the
        // next test that meets them finds its device in use.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        // As from a terminal, whatever started the tests: a shell without job
        // control starts its background jobs with SIGINT ignored.
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execve(args[0], args.data(), envp.data());
        const int e = errno;
        (void)!::write(failed[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(failed[1]);
    stdout_ = out[0];
    int e = 0;
    const bool notStarted = pid_ < 0 || ::read(failed[0], &e, sizeof e) == sizeof e;
    ::close(failed[0]);
    if (notStarted) {
        if (pid_ > 0) ::waitpid(pid_, &status_, 0);
        reaped_ = true;
        ::close(stdout_);
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
    }
    if (stdout_ >= 0) ::close(stdout_);
}

std::string ChildProcess::readLine() {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{stdout_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        if (::read(stdout_, &c, 1) != 1) break;  // closed
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

void ChildProcess::signal(int sig) {
    if (!reaped_) ::kill(pid_, sig);
}

bool ChildProcess::running() {
    if (reaped_) return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

std::optional<int> ChildProcess::waitForExit() {
    waitUntil([this] { return !running(); });
    if (!reaped_ || !WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int openRaw(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

std::string temporaryPath(const std::string& stem) {
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/" + stem + "." + std::to_string(::getpid());
    // Process ids come round again: whatever has this name was left by a
    // process that ended before its clean-up (killed at a time limit).
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    return path;
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace pm48::sim::test
