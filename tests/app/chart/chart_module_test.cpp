// SPDX-License-Identifier: GPL-3.0-or-later
// pm48 reaches its chart through the chart module: Qt Charts is not in the
// process until the chart is first asked for, the window made from the module
// is the chart of the live readings, and a module that cannot be loaded is
// said, not a crash.
#include <gtest/gtest.h>

#include <QFile>
#include <QMainWindow>

#include "app/chart_module_loader.h"
#include "chart/live_history.h"
#include "fake/fake_serial.h"
#include "program/program.h"
#include "record/readings.h"

namespace pm48::chart {
namespace {

bool chartsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

struct Live {
    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    Program program{scheduler, serial, PortMap({"/dev/ttyFAKE0"})};
    record::Readings readings{program};
    LiveHistory live{readings, scheduler, [this] { return scheduler.now(); }};
};

TEST(ChartModule, bringsQtChartsOnlyWhenTheChartIsMade) {
    Live l;
    const MakeChart make = chartFromModule({QStringLiteral(PM48_CHART_MODULE)});
    EXPECT_FALSE(chartsLoaded());
    QString error;
    ChartPanel* chart = make(l.live, nullptr, &error);
    ASSERT_NE(chart, nullptr) << error.toStdString();
    EXPECT_TRUE(chartsLoaded());
    QWidget* w = chart->widget();
    EXPECT_NE(qobject_cast<QMainWindow*>(w), nullptr);
    chart->setSpan(ChartSpan::Minute);
    EXPECT_FALSE(chart->openRecording(QStringLiteral("/nonexistent/run.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A second chart comes from the module already loaded.
    ChartPanel* again = make(l.live, nullptr, nullptr);
    ASSERT_NE(again, nullptr);
    delete again;
    delete chart;
}

TEST(ChartModule, thatCannotBeLoadedIsSaidForEveryPathTried) {
    Live l;
    QString error;
    const MakeChart make = chartFromModule(
        {QStringLiteral("/nonexistent/a/pm48-chart.so"), QStringLiteral("/nonexistent/b/pm48-chart.so")});
    EXPECT_EQ(make(l.live, nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/a/pm48-chart.so"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/b/pm48-chart.so"))) << error.toStdString();
}

}  // namespace
}  // namespace pm48::chart
