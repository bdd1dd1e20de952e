// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "log_options.h"
#include "summary/summary_text.h"

namespace pm48::log {

// The translation context of everything pm48-log says.
class LogTexts {
    // This macro gives the class a static tr() whose context is the string "LogTexts", without
    // making it a QObject. Translations are looked up by that context, so renaming the class would
    // detach the existing ones, and the literal in usageText() has to be kept equal to it.
    Q_DECLARE_TR_FUNCTIONS(LogTexts)
};

namespace {

// Both directions go through UTF-8, so device paths and file names with non-ASCII characters
// survive the trip into a translated sentence and back.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string out(const QString& s) { return s.toStdString(); }

// Up to six significant digits with trailing zeros dropped, so 1.5 gives "1.5 A". A quantity the
// reading lacks becomes "- A", which keeps the unit in place.
QString figure(const std::optional<double>& v, const char* unit) {
    return (v ? QString::number(*v, 'g', 6) : QStringLiteral("-")) + QLatin1Char(' ') + QLatin1String(unit);
}

}  // namespace

std::string usageText() {
    // Handed on so that texts that are plain English literals get translated at run time, under
    // the same context that tr() uses.
    auto text = [](const char* english) { return out(QCoreApplication::translate("LogTexts", english)); };
    // Needed only as the argument of commandLineOptions(); nothing here reads it afterwards.
    CommandLine unused;
    // The exit statuses and the figure of 100,000 readings are typed into the prose. Unlike
    // brokerFullText(), which is given its capacity, this text has to be edited by hand when
    // either changes, together with its translations.
    return options::usageText(
        {out(LogTexts::tr("Usage: pm48-log [OPTION]...\n"
                          "Records the readings of a KAVRO PM-48 meter as CSV or JSON Lines, one row for\n"
                          "every new frame, without a window. It finds the meter the way pm48 does.\n")),
         out(LogTexts::tr("Standard output carries nothing but rows. On a terminal, standard error shows\n"
                          "a status line. SIGINT (Ctrl-C), SIGTERM or SIGHUP (its terminal closed) ends\n"
                          "the recording cleanly. When the meter is unplugged, pm48-log waits for it and\n"
                          "records on.\n"
                          "\n"
                          "With --mqtt, every row also goes to PREFIX/NAME/state as a JSON object; while\n"
                          "the broker is away the readings wait (the last 100,000), and reach it with\n"
                          "their own times. The recording never waits for the broker.\n"
                          "\n"
                          "Exit status:\n"
                          "  0  the recording ended as asked (--count, --duration, Ctrl-C, SIGTERM, SIGHUP)\n"
                          "  1  an error: the rows could not be written, no meter was found, the metrics\n"
                          "     address cannot be served, or --mqtt-forget found no broker\n"
                          "  2  the command line or the config file is wrong, FILE exists and is to be\n"
                          "     neither replaced (--force) nor added to (--append), or its header\n"
                          "     differs, or the credentials file may be read by others\n"
                          "  3  the recording ended as asked, but some readings never reached the broker\n"
                          "See pm48-log(1).\n")),
         20},
        commandLineOptions(unused), text);
}

std::string openFailureText(record::FileSink::Opened::Status status, const std::string& error, bool appendable) {
    using Status = record::FileSink::Opened::Status;
    // Only an existing file can be helped by another option; for any other status the error text
    // is passed on as it came.
    if (status != Status::Exists) return error;
    // openFiles() passes true for the rows' file and false for the raw capture, so --append is
    // offered only where it applies.
    if (appendable) return out(LogTexts::tr("%1; give --force to replace it or --append to add to it").arg(q(error)));
    return out(LogTexts::tr("%1; give --force to replace it").arg(q(error)));
}

std::string cutRowText(const std::string& file, std::size_t bytes) {
    return out(LogTexts::tr("%1 ended inside a row; the %2 bytes of that row were cut away before appending")
                   .arg(q(file))
                   .arg(bytes));
}

std::string deniedText(const std::vector<std::string>& devices) {
    QStringList list;
    for (const std::string& d : devices) list << q(d);
    // One message covers all devices, joined by commas. $USER is printed literally, for the user's
    // own shell to expand.
    return out(LogTexts::tr("%1: permission denied; add your user to the dialout group "
                            "(sudo usermod -aG dialout $USER) and log in again")
                   .arg(list.join(QStringLiteral(", "))));
}

std::string foundText(const std::string& device) {
    return out(LogTexts::tr("recording the meter on %1").arg(q(device)));
}

std::string goneText(const std::string& device) {
    return out(LogTexts::tr("%1 is gone; waiting for the meter to come back").arg(q(device)));
}

std::string backText(const std::string& device) { return out(LogTexts::tr("the meter is back on %1").arg(q(device))); }

std::string writeErrorText(const std::string& error) {
    return out(LogTexts::tr("recording stopped: %1").arg(q(error)));
}

namespace {

// "pm48 (process 1234)", "process 1234", or "another program".
QString holderText(const std::optional<PortHolder>& holder) {
    if (!holder) return LogTexts::tr("another program");
    // The program name can be empty while the process id is known; the id alone still lets the
    // user find the holder.
    if (holder->program.empty()) return LogTexts::tr("process %1").arg(holder->pid);
    return LogTexts::tr("%1 (process %2)").arg(q(holder->program)).arg(holder->pid);
}

}  // namespace

std::string inUseText(const std::string& device, const std::optional<PortHolder>& holder) {
    return out(LogTexts::tr("%1 is in use by %2; waiting for it").arg(q(device), holderText(holder)));
}

std::string noMeterText(std::int64_t waitMs, const std::map<std::string, PortTry>& tried) {
    // Dividing as double keeps fractions of a second: 2500 ms reads "2.5 s" and 10000 ms reads "10
    // s".
    QString text = LogTexts::tr("no meter found within %1 s").arg(static_cast<double>(waitMs) / 1000.0);
    // An empty map means that no port was tried at all, which is a different message from ports
    // that were tried and failed.
    if (tried.empty()) return out(text + QStringLiteral("; ") + LogTexts::tr("no serial port to try"));
    QStringList ports;
    for (const auto& [path, port] : tried) {
        QString what;
        // Each port is described by its last try only, since the map holds one entry per path.
        // There is no default branch, so a compiler that checks enum switches can point here when
        // a status is added.
        switch (port.status) {
        case OpenStatus::Opened:
            // The port itself could be opened, but nothing on it was accepted as a meter.
            what = LogTexts::tr("no frame passed its check");
            break;
        case OpenStatus::InUse:
            what = port.holder ? LogTexts::tr("in use by %1").arg(holderText(port.holder))
                               : LogTexts::tr("in use by another program");
            break;
        case OpenStatus::Denied:
            what = LogTexts::tr("permission denied");
            break;
        case OpenStatus::Missing:
            what = LogTexts::tr("no such device");
            break;
        case OpenStatus::Failed:
            what = LogTexts::tr("could not be opened");
            break;
        }
        ports << q(path) + QStringLiteral(": ") + what;
    }
    return out(text + QStringLiteral("; ") + ports.join(QStringLiteral("; ")));
}

std::string brokerConnectedText(const std::string& url, const std::string& stateTopic) {
    // Both values go into a single arg() call, which replaces the markers in one pass. With
    // chained calls, a "%2" inside the URL would be taken for a marker.
    return out(LogTexts::tr("publishing to %1 as %2").arg(q(url), q(stateTopic)));
}

std::string brokerBackText(const std::string& url, std::size_t kept, std::uint64_t dropped) {
    QString text = LogTexts::tr("the broker at %1 is back; readings kept meanwhile: %2")
                       .arg(q(url))
                       .arg(static_cast<qulonglong>(kept));
    // The loss is mentioned only when there was one; a count of 0 leaves the sentence about the
    // kept readings alone.
    if (dropped > 0)
        text += QStringLiteral("; ") +
                LogTexts::tr("older ones dropped for room: %1").arg(static_cast<qulonglong>(dropped));
    return out(text);
}

std::string brokerFailedText(publish::ConnectFailure why, const std::string& url, const std::string& detail,
                             std::int64_t retryMs) {
    using publish::ConnectFailure;
    QString text;
    // The cases only choose a template. Each one must contain %1 for the URL and %2 for the
    // detail, because both are filled in after the switch.
    switch (why) {
    case ConnectFailure::Unreachable:
        text = LogTexts::tr("cannot reach the broker at %1: %2");
        break;
    case ConnectFailure::LoginRefused:
        text = LogTexts::tr("the broker at %1 refused the login: %2");
        break;
    case ConnectFailure::Tls:
        text = LogTexts::tr("no TLS connection to the broker at %1: %2");
        break;
    case ConnectFailure::Protocol:
        text = LogTexts::tr("the broker at %1 does not speak MQTT: %2");
        break;
    case ConnectFailure::Closed:
        text = LogTexts::tr("the broker at %1 closed the connection: %2");
        break;
    case ConnectFailure::TimedOut:
        text = LogTexts::tr("no answer from the broker at %1: %2");
        break;
    }
    // A negative retryMs means that no further try is announced, so the promise that the readings
    // wait is left out too.
    if (retryMs < 0) return out(text.arg(q(url), q(detail)));
    // Whole seconds by integer division: 2500 ms is announced as 2 s.
    return out(text.arg(q(url), q(detail)) + QStringLiteral("; ") +
               LogTexts::tr("the readings wait; trying again in %1 s").arg(retryMs / 1000));
}

std::string brokerLostText(const std::string& url, const std::string& detail, std::int64_t retryMs) {
    // There is no form without a retry here, unlike in brokerFailedText(), so a caller must have a
    // next try planned.
    return out(LogTexts::tr("lost the broker at %1: %2").arg(q(url), q(detail)) + QStringLiteral("; ") +
               LogTexts::tr("the readings wait; trying again in %1 s").arg(retryMs / 1000));
}

std::string brokerFullText(std::size_t capacity) {
    return out(LogTexts::tr("%1 readings wait for the broker, as many as are kept: the oldest are dropped from now on")
                   .arg(static_cast<qulonglong>(capacity)));
}

std::string undeliveredText(std::size_t readings, const std::string& url) {
    // Recording::exitWhenDelivered() says this only for a count above zero, and then turns exit
    // status 0 into 3. An earlier error status is kept.
    return out(LogTexts::tr("readings that never reached the broker at %1: %2")
                   .arg(q(url))
                   .arg(static_cast<qulonglong>(readings)));
}

std::string forgottenText(const std::string& meter, const std::string& url) {
    // The meter is named by --name or, when that is empty, by --port; forgetMeter() makes that
    // choice.
    return out(LogTexts::tr("the meter %1 is removed from the broker at %2").arg(q(meter), q(url)));
}

std::string forgetFailedText(const std::string& url, std::int64_t waitMs) {
    return out(LogTexts::tr("the broker at %1 could not be reached within %2 s; nothing was removed")
                   .arg(q(url))
                   .arg(static_cast<double>(waitMs) / 1000.0));
}

std::string metricsServingText(const std::string& address) {
    // The address is placed between the scheme and the path, so it must come without either.
    return out(LogTexts::tr("serving metrics on http://%1/metrics").arg(q(address)));
}

std::string statusText(const LogSession& session) {
    const std::string device = session.device();
    // Milliseconds are cut off, not rounded, so the clock never runs ahead of the time that has
    // passed.
    const std::int64_t s = session.elapsedMs() / 1000;
    // Hours are neither padded nor wrapped at 24. For example, 3725 s gives 3725 / 3600 = 1, 62 %
    // 60 = 2 and 3725 % 60 = 5, shown as 1:02:05.
    QString time = QStringLiteral("%1:%2:%3")
                       .arg(s / 3600)
                       .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(s % 60, 2, 10, QLatin1Char('0'));
    QString text = LogTexts::tr("%1  rows: %2  %3")
                       .arg(device.empty() ? LogTexts::tr("looking for the meter") : q(device),
                            QString::number(session.rows()), time);
    // Before the first reading the figures are left out altogether; later, a single missing
    // quantity shows as "-" through figure().
    if (const auto& r = session.latest())
        text += QStringLiteral("  ") + figure(r->voltage_V, "V") + QStringLiteral("  ") + figure(r->current_A, "A") +
                QStringLiteral("  ") + figure(r->power_W, "W");
    return out(text);
}

namespace {

// Four digits, as the meter shows its figures: 1.500 A, 12.36 V.
QString amount(double v, const char* unit) {
    const double a = std::abs(v);
    // Decimals are 3 minus the power of ten, held between 0 and 4: 12.36 has power 1 and gets 2,
    // 1.5 has power 0 and gets 3, 0.05 would get 5 but stops at 4. Values near zero are caught
    // first, because log10(0) is minus infinity and cannot be converted to int.
    const int decimals = a < 1e-9 ? 3 : std::clamp(3 - static_cast<int>(std::floor(std::log10(a))), 0, 4);
    return QString::number(v, 'f', decimals) + QLatin1Char(' ') + QLatin1String(unit);
}

QString sourceText(summary::Source s) {
    // None yields an empty string; summaryLines() tests for it first and prints no line at all.
    switch (s) {
    case summary::Source::Meter:
        return LogTexts::tr("the meter's counter");
    case summary::Source::Integrated:
        return LogTexts::tr("integrated from the readings");
    case summary::Source::Mixed:
        return LogTexts::tr("the meter's counter and integrated");
    case summary::Source::None:
        break;
    }
    return {};
}

}  // namespace

std::string summaryErrorText(const std::string& path, const std::string& error) {
    return out(LogTexts::tr("the summary could not be written to %1: %2").arg(q(path), q(error)));
}

std::vector<std::string> summaryLines(const summary::RunSummary& s, std::int64_t originMs) {
    // The heading is always the first element and is not indented. Recording::summarise() relies
    // on this: it prints front() behind the program's name and the remaining lines as they are.
    std::vector<std::string> lines{out(LogTexts::tr("summary of the run:"))};
    const auto line = [&](const QString& text) { lines.push_back(out(QStringLiteral("  ") + text)); };
    // Returns before any time or optional value is touched, as none of them means anything without
    // a reading.
    if (s.readings == 0) {
        line(LogTexts::tr("no readings"));
        return lines;
    }
    // t is in seconds from originMs, so t = 1.5 adds 1500 ms. The result is shown in local time.
    const auto at = [&](double t, const char* format) {
        return QDateTime::fromMSecsSinceEpoch(originMs + std::llround(t * 1000)).toString(QLatin1String(format));
    };
    const auto duration = [](double t) { return q(summary::durationText(t)); };
    line(LogTexts::tr("start: %1").arg(at(s.start, "yyyy-MM-dd HH:mm:ss")));
    line(LogTexts::tr("end: %1").arg(at(s.end, "yyyy-MM-dd HH:mm:ss")));
    QString d = LogTexts::tr("duration: %1").arg(duration(s.duration()));
    // Shown once at least a second of the run has no readings: 60 s with 58.5 s covered gets the
    // note, with 59.5 s covered it does not.
    if (s.duration() - s.covered >= 1)
        d += QLatin1Char(' ') + LogTexts::tr("(readings over %1)").arg(duration(s.covered));
    line(d);
    if (s.outputOff)
        line(LogTexts::tr("output off: %1, after %2")
                 .arg(at(*s.outputOff, "HH:mm:ss"), duration(*s.outputOff - s.start)));
    // voltageFirst stands for all four voltage values. Whoever fills the summary must set the
    // last, lowest and highest along with it, since they are dereferenced here unchecked.
    if (s.voltageFirst) {
        line(LogTexts::tr("voltage: from %1 to %2").arg(amount(*s.voltageFirst, "V"), amount(*s.voltageLast, "V")));
        line(LogTexts::tr("lowest %1, highest %2").arg(amount(*s.voltageMin, "V"), amount(*s.voltageMax, "V")));
    }
    if (s.meanCurrent) line(LogTexts::tr("mean current: %1").arg(amount(*s.meanCurrent, "A")));
    if (s.meanPower) line(LogTexts::tr("mean power: %1").arg(amount(*s.meanPower, "W")));
    if (s.charge.source != summary::Source::None)
        line(LogTexts::tr("charge: %1 (%2)").arg(amount(s.charge.value, "Ah"), sourceText(s.charge.source)));
    if (s.energy.source != summary::Source::None)
        line(LogTexts::tr("energy: %1 (%2)").arg(amount(s.energy.value, "Wh"), sourceText(s.energy.source)));
    return lines;
}

}  // namespace pm48::log
