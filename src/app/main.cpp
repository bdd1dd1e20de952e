// SPDX-License-Identifier: GPL-3.0-or-later
// pm48: the window on the real clock and the real serial ports.
#include <signal.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSettings>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/automation.h"
#include "app/chart_module_loader.h"
#include "app/chart_opener.h"
#include "app/command_line.h"
#include "app/command_line_texts.h"
#include "app/environment_values.h"
#include "app/first_expose_watch.h"
#include "app/menu_hint.h"
#include "app/port_holder_line.h"
#include "app/recording_control.h"
#include "app/view/design_font.h"
#include "app/view/view.h"
#include "app/window_menu.h"
#include "chart/live_history.h"
#include "platform/port_map.h"
#include "program/program.h"
#include "qt/qt_serial_backend.h"
#include "qt/real_time_driver.h"
#include "qt/stop_signals.h"
#include "qt/system_ports.h"
#include "qt/user_language.h"
#include "record/observed_backend.h"
#include "record/readings.h"

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Before QApplication, which needs a display.
    using pm48::app::CommandLine;
    const CommandLine cmd = pm48::app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (cmd.action != CommandLine::Action::run) {
        const pm48::app::CommandLineTexts texts;
        if (cmd.action == CommandLine::Action::wrong) {
            std::fputs(texts.wrong(cmd).c_str(), stderr);
            return 2;
        }
        std::fputs((cmd.action == CommandLine::Action::help ? texts.usage() : texts.version()).c_str(), stdout);
        return 0;
    }
    if (const std::string wrong = pm48::app::wrongEnvironmentValues(); !wrong.empty()) {
        std::fputs(wrong.c_str(), stderr);
        return 2;
    }
    QApplication app(argc, argv);
    // kill, a logout, Ctrl-C or a closed terminal end pm48 as closing its
    // window does: the port closed (its lock file gone), a recording finished.
    pm48::StopSignals stopSignals{SIGTERM, SIGINT, SIGHUP};
    QObject::connect(&stopSignals, &pm48::StopSignals::stopRequested, &app, &QCoreApplication::quit);
    QApplication::setApplicationName(QStringLiteral("pm48"));
    // What pm48 remembers between runs: ~/.config/pm48/pm48.conf.
    QApplication::setOrganizationName(QStringLiteral("pm48"));
    QApplication::setApplicationVersion(QStringLiteral(PM48_VERSION));
    // Lets the desktop match the window to its entry and icon (on Wayland above all).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pm48_companion.pm48"));
    pm48::app::installFontSubstitutions();
    pm48::app::installQtTranslations(app);
    pm48::app::installTranslations(app, "pm48");
    QSettings settings;

    pm48::Scheduler scheduler;
    pm48::app::RealTimeDriver driver(scheduler, [&sinceStart] { return sinceStart.elapsed(); });
    pm48::QtSerialBackend qtSerial;
    // Passes everything through; a raw capture listens to it.
    pm48::record::ObservedBackend serial(qtSerial);
    pm48::Program program(scheduler, serial, pm48::PortLister(pm48::systemPortMap));
    // Sees the ports tried from the first, the Load event's own tries included.
    pm48::app::PortHolderLine portHolders(program, serial);
    program.load();  // the window's Load event, before it is first shown

    pm48::app::View view(program);
    portHolders.attach(view);
    if (std::getenv("PM48_STARTUP_TIMING")) {
        view.winId();  // the native window, to watch its first expose
        new pm48::app::FirstExposeWatch(view.windowHandle(), [&sinceStart] {
            std::fprintf(stderr, "pm48: first window after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        });
    }
    pm48::app::Automation automation(program, view);
    pm48::record::Readings readings(program);
    pm48::app::WindowMenu menu(view);
    pm48::app::RecordingControl recording(
        view, program, serial, readings, menu,
        {[] { return QDateTime::currentMSecsSinceEpoch(); }, [&sinceStart] { return sinceStart.elapsed(); }});
    // The chart's history holds the readings from start-up on, open or not.
    pm48::chart::LiveHistory liveHistory(readings, scheduler, [] { return QDateTime::currentMSecsSinceEpoch(); });
    pm48::chart::ChartOpener chart(menu, view, liveHistory, pm48::chart::chartFromModule());
    new pm48::app::MenuHint(view, program, menu, settings);  // the view's child
    view.show();
    if (!cmd.chartFile.empty())
        chart.openRecording(QString::fromLocal8Bit(cmd.chartFile.c_str()));
    else if (const char* span = std::getenv("PM48_SHOW_CHART")) {  // the load benchmark, the screenshots
        chart.showChart();
        // Its span in seconds (60, 600, 3600) or "all"; else the chart's own.
        const std::string_view s(span);
        using Span = pm48::chart::ChartSpan;
        if (pm48::chart::ChartPanel* c = chart.chartWindow()) {
            if (s == "60")
                c->setSpan(Span::Minute);
            else if (s == "3600")
                c->setSpan(Span::Hour);
            else if (s == "all")
                c->setSpan(Span::Everything);
        }
    }
    return app.exec();
}
