// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-log: the meter's readings as CSV or JSON Lines, without a window. The
// window's own core finds the meter and accepts its frames; this file moves
// time, bytes and signals, and speaks to the user.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "about/version_text.h"
#include "log_options.h"
#include "log_session.h"
#include "log_texts.h"
#include "platform/port_map.h"
#include "qt/qt_serial_backend.h"
#include "qt/real_time_driver.h"
#include "qt/stop_signals.h"
#include "qt/system_ports.h"
#include "qt/user_language.h"
#include "record/file_sink.h"
#include "record/observed_backend.h"
#include "record/raw_capture.h"
#include "serial_lock/port_holder.h"
#include "summary/summary_text.h"

namespace {

using namespace pm48;

// The status line on a terminal: drawn over itself, cleared before any other line.
class StatusLine {
public:
    explicit StatusLine(bool on) : on_(on) {}
    void show(const std::string& text) {
        if (!on_) return;
        std::fprintf(stderr, "\r\033[K%s", text.c_str());
        shown_ = true;
    }
    void clear() {
        if (!shown_) return;
        std::fputs("\r\033[K", stderr);
        shown_ = false;
    }

private:
    bool on_;
    bool shown_ = false;
};

QElapsedTimer startedTimer() {
    QElapsedTimer timer;
    timer.start();
    return timer;
}

// Where the rows go and where the raw capture goes, if one is asked for.
struct Files {
    std::unique_ptr<record::FileSink> rows;
    std::unique_ptr<record::FileSink> raw;
};

// The answer to a command line that needs no meter: its mistake, --help or
// --version, with the exit status; none for a line that records.
std::optional<int> answerWithoutMeter(const log::ParsedCommandLine& parsed) {
    if (!parsed.error.empty()) {
        std::cerr << "pm48-log: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.line.help) {
        std::cout << log::usageText();
        return 0;
    }
    if (parsed.line.version) {
        std::cout << versionText("pm48-log", app::translateAbout);
        return 0;
    }
    return std::nullopt;
}

// Every file pm48-log writes is opened here; a file that cannot be is named
// with the reason, and the exit status returned: 2 for one the command line
// must not touch, 1 for one the system refused.
int openFile(const std::string& path, record::OpenMode mode, record::Format format, bool appendable,
             std::unique_ptr<record::FileSink>& sink) {
    auto opened = record::FileSink::open(path, mode, format);
    using Status = record::FileSink::Opened::Status;
    if (opened.status == Status::Ok) {
        // Said even with --quiet: bytes of the file are gone.
        if (opened.cutBytes > 0) std::cerr << "pm48-log: " << log::cutRowText(path, opened.cutBytes) << '\n';
        sink = std::move(opened.sink);
        return 0;
    }
    std::cerr << "pm48-log: " << log::openFailureText(opened.status, opened.error, appendable) << '\n';
    return opened.status == Status::Failed ? 1 : 2;
}

// The raw capture's file, then the rows' (standard output without -o): a
// refusal of either leaves no file made for the other.
int openFiles(const log::CommandLine& cmd, Files& files) {
    using record::OpenMode;
    if (!cmd.raw.empty())
        if (int status = openFile(cmd.raw, cmd.force ? OpenMode::Replace : OpenMode::New, record::Format::Csv, false,
                                  files.raw))
            return status;
    if (cmd.output.empty()) {
        files.rows = std::make_unique<record::FileSink>(STDOUT_FILENO, "standard output");
        return 0;
    }
    const OpenMode mode = cmd.force ? OpenMode::Replace : cmd.append ? OpenMode::Append : OpenMode::New;
    const int status = openFile(cmd.output, mode, cmd.effectiveFormat(), true, files.rows);
    if (status && files.raw) files.raw->removeIfCreated();
    return status;
}

// One recording: the window's core on the monotonic clock and the serial
// ports, the session that writes its rows, the raw capture beside it, and
// what is said on standard error.
class Recording {
public:
    Recording(QCoreApplication& app, const log::CommandLine& cmd, Files files);
    // Until the session ends; the exit status.
    int run();

private:
    log::SessionEvents events();
    // A port in use is said at once, naming its holder, and again only when
    // another holds it; the search goes on waiting for it.
    void portTried(const std::string& path, OpenStatus status);
    void say(const std::string& text);
    void finishIfOver();
    // --summary and --summary-json; false: the file could not be written.
    bool summarise();

    QCoreApplication& app_;
    const log::CommandLine& cmd_;
    Files files_;
    StopSignals stopSignals_{SIGINT, SIGTERM, SIGHUP};
    QElapsedTimer sinceStart_ = startedTimer();
    Scheduler scheduler_;
    app::RealTimeDriver driver_{scheduler_, [this] { return sinceStart_.elapsed(); }};
    QtSerialBackend qtSerial_;
    // What each port did when tried, for the message when no meter is found.
    record::ObservedBackend serial_{qtSerial_};
    std::map<std::string, log::PortTry> tried_;
    Subscription triedSub_;
    Program program_;
    StatusLine status_;
    record::RecorderClocks clocks_;
    std::unique_ptr<record::RawCapture> capture_;
    log::LogSession session_;
    QTimer ticker_;
};

// --port names one device, which may appear later: discovery probes it
// again at every try.
PortLister portsOf(const log::CommandLine& cmd) {
    if (cmd.port.empty()) return PortLister(systemPortMap);
    return PortLister([path = cmd.port] { return PortMap({path}); });
}

Recording::Recording(QCoreApplication& app, const log::CommandLine& cmd, Files files)
    : app_(app),
      cmd_(cmd),
      files_(std::move(files)),
      triedSub_(serial_.opened.subscribe([this](const std::string& path, OpenStatus s) { portTried(path, s); })),
      program_(scheduler_, serial_, portsOf(cmd)),
      status_(!cmd.quiet && ::isatty(STDERR_FILENO)),
      clocks_{[] { return QDateTime::currentMSecsSinceEpoch(); }, [this] { return sinceStart_.elapsed(); }},
      session_(program_, *files_.rows, clocks_,
               {.format = cmd.effectiveFormat(),
                .writeHeader = files_.rows->needsHeader(),
                .everyMs = cmd.everyMs,
                .durationMs = cmd.durationMs,
                .count = cmd.count,
                .waitMs = cmd.waitMs},
               events()) {
    if (files_.raw) capture_ = std::make_unique<record::RawCapture>(program_, serial_, *files_.raw, clocks_.wallMs);
    QObject::connect(&stopSignals_, &StopSignals::stopRequested, [this] {
        session_.stop();
        finishIfOver();
    });
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
        session_.tick();
        status_.show(log::statusText(session_));
        finishIfOver();
    });
}

log::SessionEvents Recording::events() {
    log::SessionEvents events;
    events.denied = [this](const std::vector<std::string>& devices) { say(log::deniedText(devices)); };
    if (!cmd_.quiet) {
        events.meterFound = [this](const std::string& d) { say(log::foundText(d)); };
        events.meterGone = [this](const std::string& d) { say(log::goneText(d)); };
        events.meterBack = [this](const std::string& d) { say(log::backText(d)); };
    }
    // The capture ends with the recording, on the same frame: with the
    // receive event in hand, or before it when the run ended as it came.
    events.ended = [this](log::End) {
        if (capture_) capture_->finish(!session_.endedBeforeEvent());
    };
    return events;
}

void Recording::portTried(const std::string& path, OpenStatus status) {
    log::PortTry& port = tried_[path];
    const bool wasInUse = port.status == OpenStatus::InUse;
    const std::optional<PortHolder> before = port.holder;
    port.status = status;
    port.holder = status == OpenStatus::InUse ? portHolderOf(path) : std::nullopt;
    if (status != OpenStatus::InUse) return;
    const bool sameHolder =
        before.has_value() == port.holder.has_value() && (!before || before->pid == port.holder->pid);
    if (!wasInUse || !sameHolder) say(log::inUseText(path, port.holder));
}

void Recording::say(const std::string& text) {
    status_.clear();
    std::cerr << "pm48-log: " << text << '\n';
}

void Recording::finishIfOver() {
    if (!session_.end()) return;
    status_.clear();
    const log::End end = *session_.end();
    if (end == log::End::WriteError) say(log::writeErrorText(session_.error().value_or(std::string())));
    if (end == log::End::NoMeter) say(log::noMeterText(cmd_.waitMs, tried_));
    int status = log::exitStatusOf(end);
    if (capture_) {
        capture_->finish();
        if (capture_->error()) {
            say(log::writeErrorText(*capture_->error()));
            status = 1;
        }
    }
    // A run that ends before its first row leaves no empty file of its own
    // behind, and a failed one no capture either: the same command may be
    // given again.
    if (session_.rows() == 0) {
        files_.rows->removeIfCreated();
        if (status != 0 && files_.raw) files_.raw->removeIfCreated();
    }
    if (!summarise()) status = 1;
    app_.exit(status);
}

bool Recording::summarise() {
    const summary::RunSummary s = session_.summary();
    if (cmd_.summary) {
        const std::vector<std::string> lines = log::summaryLines(s, session_.summaryOriginMs());
        say(lines.front());
        for (std::size_t i = 1; i < lines.size(); ++i) std::cerr << lines[i] << '\n';
    }
    // A run without a reading leaves no file behind, as it leaves no rows.
    if (cmd_.summaryJson.empty() || s.readings == 0) return true;
    std::ofstream file(cmd_.summaryJson, std::ios::binary | std::ios::trunc);
    file << summary::summaryJson(s, session_.summaryOriginMs()) << '\n';
    file.flush();
    if (file) return true;
    say(log::summaryErrorText(cmd_.summaryJson, std::strerror(errno)));
    return false;
}

int Recording::run() {
    ticker_.start(100);
    session_.begin();
    if (capture_) capture_->start();
    return app_.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pm48-log"));
    app::installTranslations(app, "pm48_log");

    const log::ParsedCommandLine parsed = log::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (auto status = answerWithoutMeter(parsed)) return *status;
    Files files;
    if (int status = openFiles(parsed.line, files)) return status;
    // A reader that goes away is a write error, not a silent death.
    ::signal(SIGPIPE, SIG_IGN);
    Recording recording(app, parsed.line, std::move(files));
    return recording.run();
}
