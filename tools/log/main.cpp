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
#include <sstream>

#include "about/version_text.h"
#include "log_options.h"
#include "log_session.h"
#include "log_texts.h"
#include "platform/port_map.h"
#include "publication.h"
#include "qt/qt_serial_backend.h"
#include "qt/real_time_driver.h"
#include "qt/stop_signals.h"
#include "qt/system_ports.h"
#include "qt/user_language.h"
#include "record/file_sink.h"
#include "record/observed_backend.h"
#include "record/raw_capture.h"
#include "serial_lock/port_holder.h"
#include "service_notify.h"
#include "summary/summary_text.h"

namespace {

using namespace pm48;

// The status line on a terminal: drawn over itself, cleared before any other line.
class StatusLine {
public:
    // Given false, show() returns before printing and shown_ stays false, so clear() prints
    // nothing either and a redirected stderr gets no escape codes.
    explicit StatusLine(bool on) : on_(on) {}
    void show(const std::string& text) {
        if (!on_) return;
        // The carriage return goes back to the first column and the escape sequence erases to the
        // end of the line, so a shorter text leaves nothing of a longer one behind. There is no
        // newline, so the next call draws on the same line.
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
    // True while a status text stands on the terminal without a newline after it.
    bool shown_ = false;
};

QElapsedTimer startedTimer() {
    QElapsedTimer timer;
    timer.start();
    return timer;
}

// Where the rows go (none when they only go to a broker or an endpoint) and
// where the raw capture goes, if one is asked for.
struct Files {
    std::unique_ptr<record::FileSink> rows;
    std::unique_ptr<record::FileSink> raw;
};

// The rows of a run that writes none: the recorder still picks them.
class DiscardSink : public record::RowSink {
public:
    std::optional<std::string> write(std::string_view) override { return std::nullopt; }
    std::optional<std::string> sync() override { return std::nullopt; }
};

// A --config file's text.
std::optional<std::string> readConfigFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// After the recording: how long what is left may take to reach the broker.
constexpr std::int64_t kDeliverAtEndMs = 5000;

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
        if (int status =
                openFile(cmd.raw, cmd.force ? OpenMode::Replace : OpenMode::New, record::Format::Csv, false, files.raw))
            return status;
    if (!cmd.writesRows()) return 0;  // only to the broker or the endpoint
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
    // publication is set up already: its mistakes end the run before any file is opened.
    Recording(QCoreApplication& app, const log::CommandLine& cmd, Files files, log::Publication& publication);
    // Until the session ends; the exit status.
    int run();

private:
    log::SessionEvents events();
    // A port in use is said at once, naming its holder, and again only when
    // another holds it; the search goes on waiting for it.
    void portTried(const std::string& path, OpenStatus status);
    void say(const std::string& text);
    void notice(const std::string& text);
    void finishIfOver();
    void exitWhenDelivered();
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
    DiscardSink discard_;
    log::Publication& publication_;
    log::LogSession session_;
    log::ServiceNotify service_;
    QTimer ticker_;
    // The recording is over; the broker may still be taking what is left.
    std::optional<int> status_at_end_;
    std::int64_t endedAtMs_ = 0;
};

// --port names one device, which may appear later: discovery probes it
// again at every try.
PortLister portsOf(const log::CommandLine& cmd) {
    if (cmd.port.empty()) return PortLister(systemPortMap);
    return PortLister([path = cmd.port] { return PortMap({path}); });
}

Recording::Recording(QCoreApplication& app, const log::CommandLine& cmd, Files files, log::Publication& publication)
    : app_(app),
      cmd_(cmd),
      files_(std::move(files)),
      triedSub_(serial_.opened.subscribe([this](const std::string& path, OpenStatus s) { portTried(path, s); })),
      program_(scheduler_, serial_, portsOf(cmd)),
      status_(!cmd.quiet && ::isatty(STDERR_FILENO)),
      clocks_{[] { return QDateTime::currentMSecsSinceEpoch(); }, [this] { return sinceStart_.elapsed(); }},
      publication_(publication),
      session_(program_, files_.rows ? static_cast<record::RowSink&>(*files_.rows) : discard_, clocks_,
               {.format = cmd.effectiveFormat(),
                .writeHeader = files_.rows && files_.rows->needsHeader(),
                .everyMs = cmd.everyMs,
                .durationMs = cmd.durationMs,
                .count = cmd.count,
                .waitMs = cmd.waitMs},
               events()) {
    if (files_.raw) capture_ = std::make_unique<record::RawCapture>(program_, serial_, *files_.raw, clocks_.wallMs);
    publication_.setVoice([this](const std::string& t) { say(t); }, [this](const std::string& t) { notice(t); });
    QObject::connect(&stopSignals_, &StopSignals::stopRequested, [this] {
        // A second stop while the broker takes the rest: no more waiting.
        if (status_at_end_) endedAtMs_ = -kDeliverAtEndMs;
        session_.stop();
        finishIfOver();
    });
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
        session_.tick();
        publication_.tick();
        const std::string status = log::statusText(session_);
        if (!status_at_end_) status_.show(status);
        service_.tick(sinceStart_.elapsed(), status);
        finishIfOver();
    });
}

log::SessionEvents Recording::events() {
    log::SessionEvents events;
    events.denied = [this](const std::vector<std::string>& devices) { say(log::deniedText(devices)); };
    events.meterFound = [this](const std::string& d) {
        notice(log::foundText(d));
        publication_.meterFound(d);
    };
    if (!cmd_.quiet) {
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

void Recording::notice(const std::string& text) {
    if (!cmd_.quiet) say(text);
}

void Recording::finishIfOver() {
    if (!session_.end()) return;
    if (status_at_end_) return exitWhenDelivered();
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
        if (files_.rows) files_.rows->removeIfCreated();
        if (status != 0 && files_.raw) files_.raw->removeIfCreated();
    }
    if (!summarise()) status = 1;
    service_.stopping();
    status_at_end_ = status;
    endedAtMs_ = sinceStart_.elapsed();
    publication_.finish();
    exitWhenDelivered();
}

// The file is complete; the broker gets a few seconds for what it has not
// taken yet, then what is left is said and counts in the exit status.
void Recording::exitWhenDelivered() {
    if (!publication_.finished() && sinceStart_.elapsed() - endedAtMs_ < kDeliverAtEndMs) return;
    int status = *status_at_end_;
    if (const std::size_t left = publication_.abandon(); left > 0) {
        say(log::undeliveredText(left, publish::parseBrokerUrl(cmd_.mqtt).address->text()));
        if (status == 0) status = 3;
    }
    ticker_.stop();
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
    publication_.observe(session_, program_, serial_);
    ticker_.start(100);
    session_.begin();
    if (capture_) capture_->start();
    service_.ready(log::statusText(session_));
    return app_.exec();
}

void sayPlainly(const std::string& text) { std::cerr << "pm48-log: " << text << '\n'; }

// --mqtt-forget: the meter's retained topics cleared, within --wait.
int forgetMeter(QCoreApplication& app, const log::CommandLine& cmd, log::Publication& publication,
                const QElapsedTimer& since) {
    auto say = sayPlainly;
    publication.forget();
    const std::string url = publish::parseBrokerUrl(cmd.mqtt).address->text();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        publication.tick();
        if (publication.finished()) {
            if (!cmd.quiet) say(log::forgottenText(cmd.name.empty() ? cmd.port : cmd.name, url));
            app.exit(0);
        } else if (cmd.waitMs > 0 && since.elapsed() >= cmd.waitMs) {
            publication.abandon();
            say(log::forgetFailedText(url, cmd.waitMs));
            app.exit(1);
        }
    });
    ticker.start(100);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pm48-log"));
    app::installTranslations(app, "pm48_log");

    const log::ParsedCommandLine parsed =
        log::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), readConfigFile);
    if (auto status = answerWithoutMeter(parsed)) return *status;
    const log::CommandLine& cmd = parsed.line;
    const QElapsedTimer since = startedTimer();
    log::Publication publication(cmd, {.monotonicMs = [&since] { return since.elapsed(); },
                                       .say = sayPlainly,
                                       .notice =
                                           [&cmd](const std::string& t) {
                                               if (!cmd.quiet) sayPlainly(t);
                                           }});
    if (int status = publication.setUp()) return status;
    if (cmd.mqttForget) return forgetMeter(app, cmd, publication, since);
    Files files;
    if (int status = openFiles(cmd, files)) return status;
    // A reader that goes away is a write error, not a silent death.
    ::signal(SIGPIPE, SIG_IGN);
    Recording recording(app, cmd, std::move(files), publication);
    return recording.run();
}
