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
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>

#include "about/version_text.h"
#include "qt/real_time_driver.h"
#include "qt/user_language.h"
#include "log_options.h"
#include "log_session.h"
#include "log_texts.h"
#include "platform/port_map.h"
#include "qt/qt_serial_backend.h"
#include "qt/stop_signals.h"
#include "qt/system_ports.h"
#include "record/file_sink.h"
#include "record/observed_backend.h"
#include "record/raw_capture.h"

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pm48-log"));
    app::installTranslations(app, "pm48_log");

    const log::ParsedCommandLine parsed =
        log::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "pm48-log: " << parsed.error << '\n';
        return 2;
    }
    const log::CommandLine& cmd = parsed.line;
    if (cmd.help) {
        std::cout << log::usageText();
        return 0;
    }
    if (cmd.version) {
        std::cout << versionText("pm48-log", app::translateAbout);
        return 0;
    }

    const record::Format format = cmd.effectiveFormat();
    std::unique_ptr<record::FileSink> sink;
    if (cmd.output.empty()) {
        sink = std::make_unique<record::FileSink>(STDOUT_FILENO, "standard output");
    } else {
        auto mode = cmd.force ? record::OpenMode::Replace : cmd.append ? record::OpenMode::Append : record::OpenMode::New;
        auto opened = record::FileSink::open(cmd.output, mode, format);
        using Status = record::FileSink::Opened::Status;
        if (opened.status != Status::Ok) {
            std::cerr << "pm48-log: " << log::openFailureText(opened.status, opened.error) << '\n';
            return opened.status == Status::Failed ? 1 : 2;
        }
        sink = std::move(opened.sink);
    }
    std::unique_ptr<record::FileSink> rawSink;
    if (!cmd.raw.empty()) {
        auto opened = record::FileSink::open(cmd.raw, cmd.force ? record::OpenMode::Replace : record::OpenMode::New,
                                             record::Format::Csv);
        using Status = record::FileSink::Opened::Status;
        if (opened.status != Status::Ok) {
            std::cerr << "pm48-log: " << log::openFailureText(opened.status, opened.error) << '\n';
            return opened.status == Status::Failed ? 1 : 2;
        }
        rawSink = std::move(opened.sink);
    }
    StopSignals stopSignals{SIGINT, SIGTERM, SIGHUP};
    // A reader that goes away is a write error, not a silent death.
    ::signal(SIGPIPE, SIG_IGN);

    QElapsedTimer sinceStart;
    sinceStart.start();
    Scheduler scheduler;
    app::RealTimeDriver driver(scheduler, [&sinceStart] { return sinceStart.elapsed(); });
    QtSerialBackend qtSerial;
    // What each port did when tried, for the message when no meter is found.
    record::ObservedBackend serial(qtSerial);
    std::map<std::string, OpenStatus> tried;
    auto triedSub = serial.opened.subscribe([&tried](const std::string& path, OpenStatus s) { tried[path] = s; });
    // --port names one device, which may appear later: discovery probes it
    // again at every try.
    PortLister ports = !cmd.port.empty() ? PortLister([path = cmd.port] { return PortMap({path}); })
                                         : PortLister(systemPortMap);
    Program program(scheduler, serial, std::move(ports));

    const bool quiet = cmd.quiet;
    StatusLine status(!quiet && ::isatty(STDERR_FILENO));
    auto say = [&](const std::string& text) {
        status.clear();
        std::cerr << "pm48-log: " << text << '\n';
    };
    log::SessionEvents events;
    events.denied = [&](const std::vector<std::string>& devices) { say(log::deniedText(devices)); };
    if (!quiet) {
        events.meterFound = [&](const std::string& d) { say(log::foundText(d)); };
        events.meterGone = [&](const std::string& d) { say(log::goneText(d)); };
        events.meterBack = [&](const std::string& d) { say(log::backText(d)); };
    }
    log::SessionSettings settings{.format = format,
                                  .writeHeader = sink->needsHeader(),
                                  .everyMs = cmd.everyMs,
                                  .durationMs = cmd.durationMs,
                                  .count = cmd.count,
                                  .waitMs = cmd.waitMs};
    record::RecorderClocks clocks{[] { return QDateTime::currentMSecsSinceEpoch(); },
                                  [&sinceStart] { return sinceStart.elapsed(); }};
    std::unique_ptr<record::RawCapture> capture;
    // The capture ends with the recording, on the same frame.
    events.ended = [&capture](log::End) {
        if (capture) capture->finish();
    };
    log::LogSession session(program, *sink, clocks, settings, events);
    if (rawSink) capture = std::make_unique<record::RawCapture>(program, serial, *rawSink, clocks.wallMs);

    auto finishIfOver = [&] {
        if (!session.end()) return;
        status.clear();
        const log::End end = *session.end();
        if (end == log::End::WriteError) say(log::writeErrorText(session.error().value_or(std::string())));
        if (end == log::End::NoMeter) say(log::noMeterText(cmd.waitMs, tried));
        int status = log::exitStatusOf(end);
        if (capture) {
            capture->finish();
            if (capture->error()) {
                say(log::writeErrorText(*capture->error()));
                status = 1;
            }
        }
        app.exit(status);
    };
    QObject::connect(&stopSignals, &StopSignals::stopRequested, [&] {
        session.stop();
        finishIfOver();
    });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        session.tick();
        status.show(log::statusText(session));
        finishIfOver();
    });
    ticker.start(100);

    session.begin();
    if (capture) capture->start();
    return app.exec();
}
