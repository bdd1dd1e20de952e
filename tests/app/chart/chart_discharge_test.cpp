// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a battery test, as its owner reads it: a simulated discharge
// (a constant 1.500 A with one count of noise, the voltage falling, the
// power 1.5 times it, the meter's Ah counter running) drawn in lanes and
// measured on the rendered picture; the time axis's ticks on uniform round
// steps for a table of spans and zooms, in clock and in elapsed time; the
// span box when the view is the user's own; the cursor while the chart
// moves under a still mouse; the summary beside the chart, copied, and
// saved with the exports; the capacity curve; the dialogs' folder kept
// across runs. How lanes, ticks and summaries are worked out is
// tests/chart/'s and tests/summary/'s.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "app/chart/chart_view.h"
#include "app/chart/chart_window.h"
#include "chart/live_history.h"
#include "fake/fake_serial.h"
#include "program/program.h"
#include "protocol/frame.h"
#include "record/readings.h"
#include "summary/summary_text.h"

namespace pm48::chart {
namespace {

// Plays a simulated battery discharge through the whole chain and checks what the chart window
// then shows and saves. The fixture feeds frames into a fake serial port, from which Program,
// Readings and LiveHistory bring them to a ChartWindow on show. Time is the scheduler's, so stamps
// and durations come out the same on each run. The tests first call discharge to make a history,
// then set the span or move the view, and read the result from the window, its plots, the rendered
// pixels or the exported files. inkOf measures lines in a picture; answerDialog works the file
// dialogs.
const std::string kPort = "/dev/ttyFAKE0";
constexpr std::int64_t kWallAtStart = 1797897600000;  // 2026-12-22T00:00:00Z

// Holds the chain from the fake port to the window. The device is there before the program loads,
// and the port is open before a test sends its first frame. The wall clock is a fixed start plus
// the scheduler's time, so the two seconds spent on the port search put the first reading at
// 00:00:02, which the summary test relies on.
class DischargeChart : public testing::Test {
protected:
    DischargeChart() {
        serial.addDevice(kPort);
        program = std::make_unique<Program>(scheduler, serial, PortMap({kPort}));
        program->load();
        readings = std::make_unique<record::Readings>(*program);
        live = std::make_unique<LiveHistory>(*readings, scheduler, [this] { return kWallAtStart + scheduler.now(); });
        window = std::make_unique<ChartWindow>(*live);
        window->resize(1240, 640);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        scheduler.advance(2000);  // the port search opens the port
        EXPECT_EQ(serial.openPath(), kPort);
    }

    // n frames at 36 a second of a battery under 1.5 A: the voltage falls a
    // count every 50 frames from 12.60 V, the current wobbles by a count,
    // the power is 1.5 times the voltage; the output is on.
    void discharge(int n, bool on = true) {
        // k is the fixture's and runs on from call to call, so a second discharge continues the
        // voltage, the counter and the meter's time where the first one stopped.
        for (int i = 0; i < n; ++i, ++k) {
            // Whole-number division makes the steps: frame 4319, the last of two minutes, gives
            // 1260 - 86 = 1174, or 11.74 V.
            const int volt = 1260 - k / 50;
            // The comparisons count as 0 or 1: frame 3 gives 1501, frame 5 gives 1499, and frame
            // 15 gives 1500 because both apply.
            const int amp = on ? 1500 + (k % 3 == 0) - (k % 5 == 0) : 0;
            // The charge in counts of 0.0001 Ah: frame 2160, a minute in, gives 2160 * 1.5 / 36 /
            // 3600 * 10000 = 250, or 0.0250 Ah. With the output off the counter stays at its last
            // value, as no charge flows.
            const int ah = on ? static_cast<int>(std::lround(k * 1.5 / 36 / 3600 * 10000)) : ahAtOff;
            if (on) ahAtOff = ah;
            // The power is worked out from the counts: 1260 * 1500 / 1000 = 1890, which with two
            // decimals is 18.90 W.
            protocol::LineFrame f = protocol::buildLine({{"volt", volt},
                                                         {"voltPoint", 2},
                                                         {"amp", amp},
                                                         {"ampPoint", 1},
                                                         {"ampPrefix", 1},
                                                         {"watt", on ? volt * amp / 1000 : 0},
                                                         {"wattPoint", 2},
                                                         {"temp", 251},
                                                         {"ah", ah},
                                                         {"ahPoint", 1},
                                                         {"time", k / 36},
                                                         {"onOff", on ? 1 : 0}});
            serial.deliver(kPort, {f.begin(), f.end()});
            scheduler.advance(k % 9 == 8 ? 27 : 28);  // 36 a second: 8 * 28 + 27 ms in 9 frames is 1/4 s
        }
    }

    ChartView& view() { return *window->findChild<ChartView*>(); }
    // A rectangle of the chart's scene in the picture of the view.
    QRect inView(const QRectF& chartRect) {
        // Goes from the chart's own coordinates to the scene's and then to the view's pixels, so
        // that the result can be used on a grabbed picture.
        return view().mapFromScene(view().chart()->mapToScene(chartRect)).boundingRect();
    }

    // The order of these members matters: each uses ones declared above it, and since members are
    // destroyed from the last to the first, the window goes before the history, readings and
    // program it draws on.
    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    std::unique_ptr<Program> program;
    std::unique_ptr<record::Readings> readings;
    std::unique_ptr<LiveHistory> live;
    std::unique_ptr<ChartWindow> window;
    int k = 0;
    int ahAtOff = 0;
};

// The rows, top to bottom, where a pixel of this colour lies in rect of image.
struct Ink {
    int top = -1, bottom = -1;
    int columns = 0;             // columns holding some
    std::vector<double> middle;  // each column's middle row, or NaN
};
// Scans rect column by column for one exact colour. Pixels blended with the background at a line's
// edge do not match and are not counted, so a line may measure a little thinner than it looks.
Ink inkOf(const QImage& image, const QRect& rect, QRgb colour) {
    Ink ink;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        int lo = -1, hi = -1;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            // The mask leaves the alpha byte out of the comparison.
            if ((image.pixel(x, y) & 0xffffff) != (colour & 0xffffff)) continue;
            if (lo < 0) lo = y;
            hi = y;
        }
        // Columns without ink get an entry too, so that index x means the same column in two
        // results taken over the same rectangle.
        ink.middle.push_back(lo < 0 ? NAN : (lo + hi) / 2.0);
        if (lo < 0) continue;
        ++ink.columns;
        // -1 stands for no ink yet. It is smaller than any row, so the top needs a test of its
        // own, while max works for the bottom as it is.
        ink.top = ink.top < 0 ? lo : std::min(ink.top, lo);
        ink.bottom = std::max(ink.bottom, hi);
    }
    return ink;
}

// Looks at real pixels, since a line can be right in the plot's data and still be hidden by
// another or smeared into a block by noise.
TEST_F(DischargeChart, inLanesTheCurrentIsAThinLineAndTheVoltageIsNotUnderThePower) {
    discharge(36 * 120);  // two minutes
    for (ChartWindow::Span span : {ChartWindow::Span::Minute, ChartWindow::Span::TenMinutes}) {
        window->setSpan(span);
        // Layout requests wait in the event queue. Handling them now gives the chart its final
        // size before the rectangles are read and the picture is taken.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window->refreshNow();
        const QImage image = view().viewport()->grab().toImage();
        // One pixel is taken off each side to keep the plot's border out of the measurement.
        const QRect plot = inView(view().chart()->plotArea()).adjusted(1, 1, -1, -1);
        const QRect lane = inView(window->plot().laneRect(Channel::Current)) & plot;
        // In a very low lane the limit of a fifth of its height would be just a few pixels and
        // would say little about the line.
        ASSERT_GT(lane.height(), 50);
        const Ink current = inkOf(image, lane, ChartPlot::colour(Channel::Current).rgb());
        ASSERT_GT(current.columns, plot.width() / 10) << "the current is drawn";
        EXPECT_LE(current.bottom - current.top + 1, lane.height() / 5) << "a thin line, not a red block";

        const Ink volts = inkOf(image, plot, ChartPlot::colour(Channel::Voltage).rgb());
        const Ink watts = inkOf(image, plot, ChartPlot::colour(Channel::Power).rgb());
        ASSERT_GT(watts.columns, plot.width() / 10);
        // Both are measured over the whole plot, so power drawn on top of the voltage would show
        // up here as missing voltage columns.
        EXPECT_GE(volts.columns, watts.columns * 9 / 10) << "the voltage line is seen wherever the power's is";
        int apart = 0, both = 0;
        for (std::size_t x = 0; x < volts.middle.size(); ++x) {
            if (std::isnan(volts.middle[x]) || std::isnan(watts.middle[x])) continue;
            ++both;
            // Adds 1 for each column where the middles are at least half a lane apart. Columns
            // that lack one of the lines are left out above.
            apart += std::abs(volts.middle[x] - watts.middle[x]) >= lane.height() / 2.0;
        }
        EXPECT_GE(apart, both * 9 / 10) << "their lines lie apart";
    }
}

// Runs one set of checks over a table of views. Each row sets its span and then zooms or pans, so
// the ticks are also tried at spans that are not round themselves.
TEST_F(DischargeChart, theTimeAxisTicksAtUniformRoundStepsForEverySpanAndZoom) {
    discharge(36 * 60 * 5);  // five minutes
    const std::vector<double> steps = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
    // Turns the wheel over the middle of the plot. Qt gives a usual wheel notch as 120, and a
    // positive number zooms in here.
    const auto wheel = [&](int notches) {
        const QPoint at = view().mapFromScene(view().chart()->mapToScene(view().chart()->plotArea().center()));
        QWheelEvent e(at, view().viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view().viewport(), &e);
        QCoreApplication::processEvents();
    };
    // Drags the plot sideways by an odd number of pixels, so that the view's edges are unlikely to
    // fall on a tick.
    const auto pan = [&](int pixels) {
        const QPoint at = view().mapFromScene(view().chart()->mapToScene(view().chart()->plotArea().center()));
        QTest::mousePress(view().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(view().viewport(), at + QPoint(pixels, 0));
        QTest::mouseRelease(view().viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(pixels, 0));
        QCoreApplication::processEvents();
    };
    const struct {
        const char* name;
        ChartWindow::Span span;
        std::function<void()> then;
        bool elapsed;
    } rows[] = {
        {"1 min", ChartWindow::Span::Minute, [] {}, false},
        {"10 min", ChartWindow::Span::TenMinutes, [] {}, false},
        {"1 h", ChartWindow::Span::Hour, [] {}, false},
        {"everything", ChartWindow::Span::Everything, [] {}, false},
        {"1 min zoomed in a notch", ChartWindow::Span::Minute, [&] { wheel(1); }, false},
        {"1 min zoomed in three notches", ChartWindow::Span::Minute, [&] { wheel(3); }, false},
        {"10 min zoomed out two notches", ChartWindow::Span::TenMinutes, [&] { wheel(-2); }, false},
        {"1 min zoomed and panned", ChartWindow::Span::Minute,
         [&] {
             wheel(2);
             pan(37);
         },
         false},
        {"everything zoomed in five notches", ChartWindow::Span::Everything, [&] { wheel(5); }, false},
        {"10 min in elapsed time", ChartWindow::Span::TenMinutes, [] {}, true},
        {"1 min zoomed in elapsed time", ChartWindow::Span::Minute,
         [&] {
             wheel(2);
             pan(-23);
         },
         true},
    };
    const double runStart = live->history().firstTime();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        window->setElapsed(r.elapsed);
        window->setSpan(r.span);
        // The row's zoom comes after its span, as it starts from that span.
        r.then();
        window->refreshNow();
        const std::vector<double>& ticks = window->plot().timeTicks();
        const QStringList labels = window->plot().timeLabels();
        const auto [t0, t1] = window->shownSpan();
        // Three ticks are the least that can show uniform spacing: two have just one step between
        // them. The count of labels is checked next because both lists are read with the same
        // index.
        ASSERT_GE(ticks.size(), 3u);
        ASSERT_EQ(labels.size(), static_cast<qsizetype>(ticks.size()));
        const double step = ticks[1] - ticks[0];
        // The step is a difference of doubles, so it is looked for within a small tolerance and
        // not by equality.
        EXPECT_NE(std::find_if(steps.begin(), steps.end(), [&](double s) { return std::abs(s - step) < 1e-6; }),
                  steps.end())
            << step << " s is a round step";
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i], t0 - 1e-6);
            EXPECT_LE(ticks[i], t1 + 1e-6);
            if (i > 0) { EXPECT_NEAR(ticks[i] - ticks[i - 1], step, 1e-6) << "uniform"; }
            // On the step's whole multiples of the clock, or of the run's time.
            const double read = r.elapsed ? ticks[i] - runStart : (kWallAtStart / 1000.0 + ticks[i]);
            // remainder gives the distance to the nearest multiple, on either side. A tick a hair
            // below a multiple gives nearly 0, where fmod would give nearly a whole step.
            EXPECT_NEAR(std::remainder(read, step), 0, 1e-6) << labels[i].toStdString();
            const QString want = r.elapsed
                                     ? QString::fromStdString(summary::durationText(ticks[i] - runStart))
                                     : QDateTime::fromMSecsSinceEpoch(kWallAtStart + std::llround(ticks[i] * 1000))
                                           .toString(QStringLiteral("HH:mm:ss"));
            // A label may leave off the end of the full time, so 00:04 would pass for 00:04:00; it
            // may not differ in what it does show.
            EXPECT_TRUE(want.startsWith(labels[i])) << labels[i].toStdString() << " at " << want.toStdString();
        }
    }
}

TEST_F(DischargeChart, theSpanBoxSaysWhenTheViewIsTheUsersOwn) {
    // 90 seconds, so that the one-minute span is full before the zoom.
    discharge(36 * 90);
    window->setSpan(ChartWindow::Span::Minute);
    EXPECT_EQ(window->spanText(), QStringLiteral("1 min"));
    const QPoint at = view().mapFromScene(view().chart()->mapToScene(view().chart()->plotArea().center()));
    QWheelEvent e(at, view().viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(view().viewport(), &e);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->spanText(), QStringLiteral("Own view: 48 s")) << "zoomed: 0.8 of a minute";
    // Following the data again ends the user's own view and brings back the span chosen before it.
    window->setFollowing(true);
    EXPECT_EQ(window->spanText(), QStringLiteral("1 min"));
    // Four entries, for the minute, ten minutes, hour and everything; the own-view text must not
    // stay behind as a fifth.
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("chartSpan"))->count(), 4) << "its own entry gone again";
}

TEST_F(DischargeChart, theCursorFollowsTheDataWhileTheChartMovesUnderAStillMouse) {
    // More than a minute of data, so that the one-minute view is full and has to move when more
    // arrives.
    discharge(36 * 70);
    window->setSpan(ChartWindow::Span::Minute);
    auto* cursor = window->findChild<QLabel*>(QStringLiteral("chartCursor"));
    const QPoint at = view().mapFromScene(view().chart()->mapToScene(view().chart()->plotArea().center()));
    // The one mouse event of this test. A later change of the cursor's text can come just from the
    // chart moving.
    QTest::mouseMove(view().viewport(), at);
    QCoreApplication::processEvents();
    ASSERT_TRUE(cursor->isVisible());
    const QString before = cursor->text();
    // The first line of the cursor's text is its moment with milliseconds; the figures follow on
    // the lines below.
    const auto timeOf = [](const QString& text) {
        return QDateTime::fromString(text.section(QChar('\n'), 0, 0), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    };
    const auto [t0, t1] = window->shownSpan();
    discharge(36 * 10);  // ten seconds more: the chart moves on two steps
    window->refreshNow();
    const auto [n0, n1] = window->shownSpan();
    // Without this a chart that stood still would have no shift for the cursor to follow.
    ASSERT_GT(n0, t0);
    EXPECT_NE(cursor->text(), before);
    // The mouse stays at the same place in the plot, so its moment must move on by as much as the
    // left edge did. The tolerance of 0.2 s leaves room for the pixel grid.
    EXPECT_NEAR(timeOf(before).msecsTo(timeOf(cursor->text())) / 1000.0, n0 - t0, 0.2)
        << "the time now under the mouse";
    EXPECT_TRUE(cursor->text().contains(QStringLiteral("Voltage: ")));
}

TEST_F(DischargeChart, theSummaryBesideTheChartIsCopiedAndSavedWithTheExports) {
    // 2160 frames with the output on and 180 with it off make the 65 seconds, the switch-off at 60
    // and the 250 counts of charge expected below.
    discharge(36 * 60);        // a minute at 1.5 A
    discharge(36 * 5, false);  // the cut-off
    window->setSpan(ChartWindow::Span::Minute);
    window->refreshNow();
    const summary::RunSummary run = window->summary();
    ASSERT_TRUE(run.outputOff);
    EXPECT_NEAR(*run.outputOff - run.start, 60, 0.5) << "switched off after a minute";
    EXPECT_EQ(window->plot().offMarks(), std::vector<double>{*run.outputOff}) << "marked on the chart";
    const auto* text = window->findChild<QLabel*>(QStringLiteral("chartSummaryText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    const QString summary = window->summaryText();
    for (const char* line :
         {"Live: the whole run", "Start: 2026-12-22 00:00:02", "Duration: 0:01:05",
          "Output off: 00:01:02, after 0:01:00", "Mean current: ", "Charge: 0.0250 Ah (the meter's counter)"})
        EXPECT_TRUE(summary.contains(QLatin1String(line))) << line << " in\n" << summary.toStdString();
    EXPECT_TRUE(text->text().contains(QStringLiteral("Charge: 0.0250 Ah")));
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Copy summary")) b->click();
    EXPECT_EQ(QApplication::clipboard()->text(), summary);

    // The exports: a title, the span with its date, the figures shown only, the summary.
    const QString dir = QString::fromStdString(testing::TempDir());
    QString error;
    ASSERT_TRUE(window->exportImage(dir + QStringLiteral("discharge.svg"), &error)) << error.toStdString();
    QFile svg(dir + QStringLiteral("discharge.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString svgText = QString::fromUtf8(svg.readAll());
    // The title is looked for twice: here as the file's own title element, and next as text drawn
    // in the picture.
    EXPECT_TRUE(svgText.contains(QStringLiteral("<title>Live — 2026-12-22 00:00:")));
    EXPECT_TRUE(svgText.contains(QStringLiteral(">Live<"))) << "the title drawn";
    EXPECT_TRUE(svgText.contains(QStringLiteral("2026-12-22 00:00:")));
    EXPECT_TRUE(svgText.contains(QStringLiteral("Charge: 0.0250 Ah")));
    EXPECT_TRUE(svgText.contains(QStringLiteral(">Voltage<")));
    EXPECT_FALSE(svgText.contains(QStringLiteral(">Temperature<"))) << "a hidden figure is not in the legend";
    EXPECT_TRUE(QSvgRenderer(dir + QStringLiteral("discharge.svg")).isValid());
    ASSERT_TRUE(window->exportImage(dir + QStringLiteral("discharge.png"), &error));
    const QImage png(dir + QStringLiteral("discharge.png"));
    // The picture has to be wider than the chart's view to have room for the summary.
    EXPECT_GT(png.width(), view().width()) << "the summary beside the chart";
    ASSERT_TRUE(window->exportCsv(dir + QStringLiteral("discharge.csv"), &error));
    // Exporting the CSV also writes this file, with the same base name.
    QFile saved(dir + QStringLiteral("discharge.summary.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString savedText = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(savedText.startsWith(QStringLiteral("Live, 2026-12-22 00:00:")));
    EXPECT_TRUE(savedText.contains(summary));
    QFile csv(dir + QStringLiteral("discharge.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = csv.readAll().split('\n');
    // Rows 1 and 2 are read below. Row 0 is passed over, as it names the columns.
    ASSERT_GT(rows.size(), 3);
    const QList<QByteArray> first = rows[1].split(','), second = rows[2].split(',');
    // A frame takes 27 or 28 ms, and 1/36 s is 27.8 ms, so the tolerance of 1 ms covers both.
    EXPECT_NEAR(second[1].toDouble() - first[1].toDouble(), 1 / 36.0, 0.001) << "elapsed_s runs with the readings";
    for (const char* f : {"discharge.svg", "discharge.png", "discharge.csv", "discharge.summary.txt"})
        QFile::remove(dir + QLatin1String(f));
}

TEST_F(DischargeChart, theSummaryOfTheSpanShownSumsOnlyThatSpan) {
    discharge(36 * 120);
    window->setSpan(ChartWindow::Span::Minute);
    // Looked for inside the summary's widget, because the window has another combo box, the
    // span's.
    auto* scope = window->findChild<QWidget*>(QStringLiteral("chartSummary"))->findChild<QComboBox*>();
    ASSERT_NE(scope, nullptr);
    scope->setCurrentIndex(1);
    // Qt sends activated for a choice by the user and not for setCurrentIndex, so the test sends
    // it itself.
    emit scope->activated(1);
    const QString text = window->summaryText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Live: the span shown"))) << text.toStdString();
    const auto [t0, t1] = window->shownSpan();
    const summary::RunSummary s = window->summary();
    EXPECT_GE(s.start, t0);
    EXPECT_LE(s.end, t1);
    // The run lasts two minutes, so a summary of the whole of it would fail here. The extra second
    // is slack on the one-minute span.
    EXPECT_LT(s.duration(), 61);
}

TEST_F(DischargeChart, theCapacityCurveIsTheVoltageAgainstTheCharge) {
    discharge(36 * 60 * 3);
    window->setAgainst(Against::Charge);
    const auto pieces = window->capacityPlot().pieces();
    // A steady run without a break gives one unbroken curve. The size checks also guard the uses
    // of front and back below.
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_GT(pieces[0].size(), 100u);
    EXPECT_EQ(window->capacityPlot().source(), summary::Source::Meter);
    EXPECT_NEAR(pieces[0].front().x(), 0, 1e-9);
    // 1.5 * 180 / 3600 is 0.075 Ah, and the tolerance of 0.0002 is two of the counter's last
    // digits.
    EXPECT_NEAR(pieces[0].back().x(), 1.5 * 180 / 3600, 2e-4) << "1.5 A for three minutes, to the counter's digit";
    EXPECT_GT(pieces[0].front().y(), pieces[0].back().y()) << "the voltage falls as the charge flows";
    // No quantity to plot against means the chart over time, which must be on show again.
    window->setAgainst(std::nullopt);
    EXPECT_TRUE(view().isVisible());
}

TEST_F(DischargeChart, lanesOrOverlaidAxes) {
    discharge(36 * 30);
    window->setSpan(ChartWindow::Span::Minute);
    EXPECT_TRUE(window->plot().lanes());
    EXPECT_FALSE(window->plot().laneLabels(Channel::Current).isEmpty());
    const QRectF v = window->plot().laneRect(Channel::Voltage), a = window->plot().laneRect(Channel::Current);
    // Rows are numbered downwards, so the voltage's lower edge meeting the current's upper edge
    // puts the voltage on top.
    EXPECT_NEAR(v.bottom(), a.top(), 1e-6) << "stacked, top to bottom";
    const auto inLanes = window->plot().pieces(Channel::Current);
    window->setLanes(false);
    EXPECT_TRUE(window->plot().laneRect(Channel::Current).isEmpty());
    EXPECT_TRUE(window->plot().laneLabels(Channel::Current).isEmpty());
    // The pieces were taken before the switch: the arrangement may change the axes but not the
    // line's points.
    EXPECT_EQ(window->plot().pieces(Channel::Current), inLanes) << "the same line either way";
}

// Answers the file dialog a call opens (accepting it in file's folder, or
// cancelling when file is empty) and says which folder it opened in.
QString answerDialog(const std::function<void()>& open, const QString& file = {}) {
    QString folder;
    // The call in open does not return while its modal dialog is up, so the answer has to come
    // from a timer that runs in the dialog's own event loop. It is started before open for that
    // reason. If no file dialog appears, the folder comes back empty.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Not up yet, or another kind of window: the next tick tries again.
        if (!dialog) return;
        poll.stop();
        folder = dialog->directory().absolutePath();
        if (file.isEmpty()) return dialog->reject();
        dialog->selectFile(file);
        // Queued, so that this handler has returned before the dialog accepts and closes.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    poll.start();
    open();
    return folder;
}

void trigger(QWidget& w, const QString& text) {
    // Finds the action by its exact text and triggers the first match. A missing one is recorded
    // as a failure, but the test goes on.
    for (QAction* a : w.findChildren<QAction*>())
        if (a->text() == text) return a->trigger();
    ADD_FAILURE() << "no action " << text.toStdString();
}

TEST_F(DischargeChart, theDialogsStartInTheFolderUsedLastAlsoAfterARestart) {
    discharge(36 * 10);
    const QString folder = QDir(QString::fromStdString(testing::TempDir())).filePath(QStringLiteral("chart-exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString first =
        answerDialog([&] { trigger(*window, QStringLiteral("Chart as PNG…")); }, folder + QStringLiteral("/first.png"));
    // Shows that the folder was not the starting one already; otherwise the matches below would
    // prove nothing.
    EXPECT_NE(first, folder);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.png")}).size(), 1) << "the chart saved there";
    // The CSV and recording dialogs are just opened and cancelled. They must start where the PNG
    // was saved, so the folder is shared between the kinds of dialog.
    EXPECT_EQ(answerDialog([&] { trigger(*window, QStringLiteral("Shown span as CSV…")); }), folder);
    EXPECT_EQ(answerDialog([&] { window->openRecordingDialog(); }), folder);
    // A window of a later run starts there too.
    ChartWindow later(*live);
    // This window has had no dialog of its own, so the folder must come from what was kept outside
    // the first window.
    EXPECT_EQ(answerDialog([&] { later.openRecordingDialog(); }), folder);
    QDir(folder).removeRecursively();
}

}  // namespace
}  // namespace pm48::chart
