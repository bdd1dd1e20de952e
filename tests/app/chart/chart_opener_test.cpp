// SPDX-License-Identifier: GPL-3.0-or-later
// The way in from the meter view: "Chart" and "Open recording…" in the
// window's menu with their shortcuts; the chart shows the readings from
// start-up on, also those from before it was opened; closing it leaves the
// meter view as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "app/chart/chart_window.h"
#include "app/chart_opener.h"
#include "app/view/view.h"
#include "app/window_menu.h"
#include "fake/fake_serial.h"
#include "program/program.h"
#include "protocol/frame.h"
#include "record/readings.h"

namespace pm48::chart {
namespace {

TEST(ChartOpener, theMenusChartShowsTheReadingsSinceStartUpAndClosingItLeavesTheMeterView) {
    Scheduler scheduler;
    FakeSerial serial{[&] { return scheduler.now(); }};
    serial.addDevice("/dev/ttyFAKE0");
    Program program(scheduler, serial, PortMap({"/dev/ttyFAKE0"}));
    program.load();
    app::View view(program);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    record::Readings readings(program);
    LiveHistory live(readings, scheduler, [&] { return scheduler.now(); });
    app::WindowMenu menu(view);
    ChartOpener opener(menu, view, live,
                       [](LiveHistory& l, QWidget* parent, QString*) { return new ChartWindow(l, parent); });
    auto window = [&] { return dynamic_cast<ChartWindow*>(opener.chartWindow()); };

    QAction* chart = nullptr;
    for (QAction* a : menu.menu().actions())
        if (a->text() == QStringLiteral("Chart")) chart = a;
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    bool open = false;
    for (QAction* a : menu.menu().actions())
        open |= a->text() == QStringLiteral("Open recording…") && a->shortcut() == QKeySequence::Open;
    EXPECT_TRUE(open);

    scheduler.advance(2000);  // the port search opens the port
    for (int i = 0; i < 30; ++i) {
        const auto f = protocol::buildLine({{"volt", 1200 + i}, {"voltPoint", 2}, {"time", i}});
        serial.deliver("/dev/ttyFAKE0", {f.begin(), f.end()});
        scheduler.advance(100);
    }
    const bool meterViewShown = program.form.state.meterViewShown;
    EXPECT_EQ(opener.chartWindow(), nullptr) << "made only when asked for";
    QTest::keySequence(&view, QKeySequence(Qt::CTRL | Qt::Key_G));
    ASSERT_NE(window(), nullptr);
    ASSERT_TRUE(window()->isVisible());
    window()->setSpan(ChartWindow::Span::Minute);
    const auto pieces = window()->plot().pieces(Channel::Voltage);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 30u) << "the readings from before it was opened";

    window()->close();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(program.form.state.meterViewShown, meterViewShown);
    chart->trigger();
    EXPECT_TRUE(window()->isVisible()) << "the same window again";
}

}  // namespace
}  // namespace pm48::chart
