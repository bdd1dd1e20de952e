// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window off screen, fed by the window's core in virtual time: its
// lines equal the readings that arrived, a silence of the meter is a gap in
// them, a recording of a run draws as that run did live, the cursor and the
// exports. What is drawn of a long history (the reduction) is tested in
// tests/chart/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "app/chart/chart_view.h"
#include "app/chart/chart_window.h"
#include "chart/live_history.h"
#include "fake/fake_serial.h"
#include "program/program.h"
#include "protocol/frame.h"
#include "record/file_sink.h"
#include "record/readings.h"
#include "record/recorder.h"

namespace pm48::chart {
namespace {

// The fake device, the port map and each delivery use this one path, so the program's port search
// finds the device and the frames reach the port it opened.
const std::string kPort = "/dev/ttyFAKE0";
// Milliseconds, like the scheduler's time that is added to it, so virtual time 2000 is the wall
// time 00:00:02.000 that the CSV export test expects.
constexpr std::int64_t kWallAtStart = 1797897600000;  // 2026-12-22T00:00:00Z

// The program as pm48 builds it, on one fake port in virtual time, with the
// chart's history and a chart window.
class ChartWindowTest : public testing::Test {
protected:
    // Builds the chain from serial port to window and leaves the port open at virtual time 2 s,
    // which is therefore the time of a test's first reading. The checks are EXPECT because gtest's
    // ASSERT macros cannot be used in a constructor; after a failure here the test body still
    // runs.
    ChartWindowTest() {
        serial.addDevice(kPort);
        program = std::make_unique<Program>(scheduler, serial, PortMap({kPort}));
        program->load();
        readings = std::make_unique<record::Readings>(*program);
        arrived = readings->reading.subscribe([this](const record::Reading& r) {
            // Seconds of virtual time, the scale the chart's own x values are compared with. The
            // voltage is dereferenced unchecked, so every frame a test delivers has to carry one.
            sent.push_back({static_cast<double>(scheduler.now()) / 1000, *r.voltage_V});
        });
        live = std::make_unique<LiveHistory>(*readings, scheduler, [this] { return kWallAtStart + scheduler.now(); });
        window = std::make_unique<ChartWindow>(*live);
        window->resize(1000, 600);
        window->show();
        // This waits in Qt's real event loop; virtual time stands still meanwhile and moves only
        // through scheduler.advance.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        scheduler.advance(2000);  // the port search opens the port
        EXPECT_EQ(serial.openPath(), kPort);
    }

    // n frames, one every periodMs, the voltage rising and falling.
    void frames(int n, int periodMs) {
        for (int i = 0; i < n; ++i) {
            // k counts the readings so far, not the loop, so a second call carries on where the
            // first stopped. The raw volt is 1240 for k = 0, 1197 for k = 1 and 1225 for k = 5
            // (1200 - 15 + 40).
            const int k = static_cast<int>(sent.size());
            protocol::LineFrame f = protocol::buildLine({{"volt", 1200 - (k % 17) * 3 + (k % 5 == 0 ? 40 : 0)},
                                                         {"voltPoint", 2},
                                                         {"amp", 1500},
                                                         {"ampPoint", 1},
                                                         {"ampPrefix", 1},
                                                         {"temp", 250 + k},
                                                         {"time", k},
                                                         {"onOff", 1}});
            serial.deliver(kPort, {f.begin(), f.end()});
            // Time moves after the delivery, so a call ends one period past its last frame: 20
            // frames at 200 ms from 2.0 s arrive at 2.0 to 5.8 s and leave the clock at 6.0 s.
            scheduler.advance(periodMs);
        }
    }

    std::vector<std::vector<QPointF>> voltage() const { return window->plot().pieces(Channel::Voltage); }

    // Members are destroyed in reverse order, so the window goes before the history it draws, and
    // the subscription before the vector its callback fills. Keep users below what they use.
    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    std::unique_ptr<Program> program;
    std::unique_ptr<record::Readings> readings;
    std::vector<QPointF> sent;  // (s, V) of every reading
    Subscription arrived;
    std::unique_ptr<LiveHistory> live;
    std::unique_ptr<ChartWindow> window;
};

TEST_F(ChartWindowTest, theLinesAreTheReadingsThatArrived) {
    frames(40, 250);
    window->setSpan(ChartWindow::Span::Minute);
    window->refreshNow();
    // Guards the loop below: a frame that gave no reading would otherwise show up only as a
    // confusing mismatch of points.
    ASSERT_EQ(sent.size(), 40u);
    const auto pieces = voltage();
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_NEAR(pieces[0][i].x(), sent[i].x(), 1e-9) << i;
        // The plot gives values back at float precision, so the double that was sent is rounded
        // the same way before an exact comparison. Times need only a tolerance.
        EXPECT_EQ(pieces[0][i].y(), static_cast<float>(sent[i].y())) << i;
    }
    EXPECT_EQ(window->plot().pieces(Channel::Current)[0].front().y(), 1.5f);
    EXPECT_TRUE(window->plot().pieces(Channel::Temperature).empty()) << "not shown unless asked for";
    // Takes effect at once, with no refreshNow in between, and brings in the readings that arrived
    // while the figure was hidden.
    window->setShown(Channel::Temperature, true);
    ASSERT_EQ(window->plot().pieces(Channel::Temperature).size(), 1u);
    // The last of 40 frames has k = 39, so its raw temp is 250 + 39 = 289, read as 28.9.
    EXPECT_EQ(window->plot().pieces(Channel::Temperature)[0].back().y(), 28.9f);
}

TEST_F(ChartWindowTest, framesDoNotDrawTheChartItsPaceTimerDoes) {
    window->setSpan(ChartWindow::Span::Minute);
    // One reading a pixel column or fewer, so every reading is drawn.
    frames(10, 100);
    window->refreshNow();
    ASSERT_EQ(voltage().at(0).size(), 10u);
    frames(100, 100);  // ten seconds of frames: the drawing's pace is its timer's, never a frame's
    // Neither the arriving frames nor the ten seconds of virtual time redraw the plot, and nothing
    // here runs Qt's event loop, so the 10 points of the last refresh remain.
    EXPECT_EQ(voltage().at(0).size(), 10u);
    window->refreshNow();
    EXPECT_EQ(voltage().at(0).size(), 110u);
}

// Counts the pointsReplaced signals of the line series during one refresh. The line is split over
// several series so that a new reading costs the rewriting of its end, not of the whole line.
TEST_F(ChartWindowTest, aReadingBetweenTheAxesStepsRedrawsOnlyTheNewestPieceOfLine) {
    window->setSpan(ChartWindow::Span::Minute);
    frames(500, 100);  // 50 s: a line of several pieces
    window->refreshNow();
    const auto span = window->shownSpan();
    int series = 0, replaced = 0;
    for (QAbstractSeries* s : window->findChild<ChartView*>()->chart()->series()) {
        auto* line = static_cast<QLineSeries*>(s);
        // Adds one only for a series that holds points, so empty ones do not help to pass the
        // check below.
        series += line->count() > 0;
        QObject::connect(line, &QXYSeries::pointsReplaced, window.get(), [&] { ++replaced; });
    }
    // Three figures are shown (voltage, current, power), so this asks for more than four filled
    // series a figure on average. Without that, the upper limit of 6 replacements would prove
    // little.
    EXPECT_GT(series, 3 * 4);
    frames(1, 100);
    window->refreshNow();
    // A moved axis may redraw everything, so the count means something only if the span stayed.
    // The newest reading went from 51.9 s to 52.0 s.
    ASSERT_EQ(window->shownSpan(), span) << "the same step";
    EXPECT_GE(replaced, 1);
    EXPECT_LE(replaced, 3 * 2) << "the newest piece of each figure, or two";

    // The same line as a window that draws it all at once.
    ChartWindow fresh(*live);
    // The same width gives the same pixel columns, on which the reduction of the line depends; at
    // another size the points could rightly differ.
    fresh.resize(window->size());
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    fresh.setSpan(ChartWindow::Span::Minute);
    for (Channel c : {Channel::Voltage, Channel::Current}) EXPECT_EQ(window->plot().pieces(c), fresh.plot().pieces(c));
    ASSERT_EQ(voltage().size(), 1u);
    // All 501 readings are in one piece: pieces() splits at gaps in the readings, not where one
    // series ends and the next begins.
    EXPECT_EQ(voltage()[0].size(), sent.size());
}

TEST_F(ChartWindowTest, aSilenceOfTheMeterOrAnUnplugIsAGapInTheLine) {
    frames(20, 200);
    scheduler.advance(10'000);  // no frames: the link picture turns red
    frames(20, 200);
    window->setSpan(ChartWindow::Span::Minute);
    window->refreshNow();
    const auto pieces = voltage();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 20u);
    EXPECT_EQ(pieces[1].size(), 20u);
    // The last reading before the silence is at 5.8 s and the first after it at 16.0 s, so the gap
    // is 10.2 s: the silence plus the period that ended the first call.
    EXPECT_GT(pieces[1].front().x() - pieces[0].back().x(), 10);
    // The cursor in the gap says so; on a reading it gives the reading.
    EXPECT_NE(window->cursorText(pieces[0].back().x() + 5).indexOf(QStringLiteral("Voltage: no reading")), -1);
    const QString on = window->cursorText(pieces[1].front().x());
    // Six significant digits hide the tail a float shows once widened to double, so the text is
    // the short number the cursor prints.
    EXPECT_NE(
        on.indexOf(QStringLiteral("Voltage: ") + QString::number(pieces[1].front().y(), 'g', 6) + QStringLiteral(" V")),
        -1)
        << on.toStdString();
    EXPECT_NE(on.indexOf(QStringLiteral("Current: 1.5 A")), -1) << on.toStdString();

    // Unplugged and plugged in again: another gap.
    serial.unplug(kPort);
    scheduler.advance(200);
    serial.plug(kPort);
    scheduler.advance(4000);  // the window opens the port again
    // Without the port open again the next frames would be lost, and the missing third piece would
    // look like a fault of the chart.
    ASSERT_EQ(serial.openPath(), kPort);
    frames(20, 200);
    window->refreshNow();
    ASSERT_EQ(voltage().size(), 3u);
    EXPECT_EQ(voltage()[2].size(), 20u);
}

TEST_F(ChartWindowTest, aRecordingOfARunDrawsAsTheRunDidLive) {
    // The same run recorded as CSV and as JSON Lines.
    struct File {
        std::string path;
        // The recorder is built on a reference to the sink, so the sink is declared first and
        // outlives it. Moving a File into the vector moves only the pointers; the sink stays at
        // its address.
        std::unique_ptr<record::RowSink> sink;
        std::unique_ptr<record::Recorder> recorder;
    };
    std::vector<File> files;
    for (auto [format, name] : {std::pair{record::Format::Csv, "chart_window_run.csv"},
                                std::pair{record::Format::JsonLines, "chart_window_run.jsonl"}}) {
        File f{testing::TempDir() + name, nullptr, nullptr};
        auto opened = record::FileSink::open(f.path, record::OpenMode::Replace, format);
        ASSERT_TRUE(opened.sink) << opened.error;
        f.sink = std::move(opened.sink);
        f.recorder =
            std::make_unique<record::Recorder>(*f.sink,
                                               record::RecorderClocks{[this] { return kWallAtStart + scheduler.now(); },
                                                                      [this] { return scheduler.now(); }},
                                               record::RecorderOptions{.format = format});
        ASSERT_TRUE(f.recorder->start());
        files.push_back(std::move(f));
    }
    // Subscribed only once the vector is complete, and declared after it, so the callback's
    // reference to it stays good until the subscription is gone.
    Subscription rows = readings->reading.subscribe([&](const record::Reading& r) {
        for (File& f : files) f.recorder->add(r);
    });
    frames(300, 28);
    scheduler.advance(5000);
    frames(200, 28);
    window->setSpan(ChartWindow::Span::Everything);
    window->refreshNow();
    const auto liveLines = voltage();
    ASSERT_EQ(liveLines.size(), 2u);

    // Outside the loop, because the windows must stay open to follow the files when more rows are
    // written below.
    std::vector<std::unique_ptr<ChartWindow>> opened;
    for (const File& f : files) {
        SCOPED_TRACE(f.path);
        auto& o = *opened.emplace_back(std::make_unique<ChartWindow>(*live));
        o.resize(window->size());
        o.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
        QString error;
        ASSERT_TRUE(o.openRecording(QString::fromStdString(f.path), &error)) << error.toStdString();
        EXPECT_FALSE(o.showingLive());
        o.refreshNow();
        const auto fileLines = o.plot().pieces(Channel::Voltage);
        ASSERT_EQ(fileLines.size(), liveLines.size());
        // Live and file times may count from different zeros, so each is taken relative to its own
        // first point.
        const double liveStart = liveLines[0][0].x(), fileStart = fileLines[0][0].x();
        for (std::size_t p = 0; p < liveLines.size(); ++p) {
            ASSERT_EQ(fileLines[p].size(), liveLines[p].size()) << "piece " << p;
            for (std::size_t i = 0; i < liveLines[p].size(); ++i) {
                EXPECT_NEAR(fileLines[p][i].x() - fileStart, liveLines[p][i].x() - liveStart, 1e-6);
                // Exact on purpose: a value written as text and read back has to give the very
                // same float.
                EXPECT_EQ(fileLines[p][i].y(), liveLines[p][i].y());
            }
        }
    }
    // Rows written after it opened: the chart follows the file.
    frames(50, 28);
    for (std::size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(files[k].path);
        // Two steps: the first takes in the rows added to the file, the second draws them. No
        // virtual time passed since the last frame, so they extend the second piece, 200 + 50 =
        // 250, and open no third.
        opened[k]->readRecordingNow();
        opened[k]->refreshNow();
        ASSERT_EQ(opened[k]->plot().pieces(Channel::Voltage).size(), 2u);
        EXPECT_EQ(opened[k]->plot().pieces(Channel::Voltage)[1].size(), 250u);
    }
    for (File& f : files) {
        // The recorder is finished before its file is removed, so nothing is left to write to it.
        f.recorder->finish();
        std::remove(f.path.c_str());
    }
}

TEST_F(ChartWindowTest, theWheelZoomsAndADragPansWhileReadingsKeepComing) {
    frames(600, 100);  // a minute
    window->setSpan(ChartWindow::Span::Minute);
    auto* view = window->findChild<ChartView*>();
    ASSERT_NE(view, nullptr);
    QWidget* area = view->viewport();
    const QRectF plot = view->chart()->plotArea();
    // The plot area is in the chart's coordinates and mouse events want the viewport's, hence the
    // way through the scene.
    const QPoint middle = view->mapFromScene(view->chart()->mapToScene(plot.center()));
    const auto [t0, t1] = window->shownSpan();
    // An angle delta of 120 is one notch of a common wheel.
    QWheelEvent wheel(middle, area->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &wheel);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->following());
    const auto [z0, z1] = window->shownSpan();
    // The minute shrinks to 60 * 0.8 = 48 s.
    EXPECT_NEAR(z1 - z0, (t1 - t0) * 0.8, 1e-6) << "one notch in";
    EXPECT_NEAR((z0 + z1) / 2, (t0 + t1) / 2, 0.5) << "about the time under the mouse";

    frames(100, 100);  // readings keep coming: the view stays where it was
    QCoreApplication::processEvents();
    EXPECT_EQ(window->shownSpan(), std::make_pair(z0, z1));

    // Dragged a quarter of the plot to the right: earlier times come into view.
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseMove(area, middle + QPoint(static_cast<int>(plot.width() / 4), 0));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, middle + QPoint(static_cast<int>(plot.width() / 4), 0));
    QCoreApplication::processEvents();
    const auto [p0, p1] = window->shownSpan();
    // A quarter of 48 s is 12 s earlier. The tolerance of 48 / 50, about 1 s, leaves room for
    // whole pixels.
    EXPECT_NEAR(p0, z0 - (z1 - z0) / 4, (z1 - z0) / 50);
    EXPECT_NEAR(p1 - p0, z1 - z0, 1e-6);

    window->setFollowing(true);  // the newest again, within a step of 5 s from the end
    const auto [f0, f1] = window->shownSpan();
    // Following also drops the zoom: the span is the chosen minute again, not 48 s.
    EXPECT_EQ(f1 - f0, 60);
    EXPECT_GE(f1, live->history().lastTime());
    EXPECT_LT(f1 - 5, live->history().lastTime());
}

TEST_F(ChartWindowTest, theCursorGivesEveryShownValueUnderTheMouse) {
    frames(600, 100);
    window->setSpan(ChartWindow::Span::Minute);
    auto* view = window->findChild<ChartView*>();
    auto* cursor = window->findChild<QLabel*>(QStringLiteral("chartCursor"));
    ASSERT_TRUE(view && cursor);
    const QPoint middle = view->mapFromScene(view->chart()->mapToScene(view->chart()->plotArea().center()));
    QTest::mouseMove(view->viewport(), middle);
    QCoreApplication::processEvents();
    ASSERT_TRUE(cursor->isVisible());
    // The middle of the last minute: about half a minute in, to a pixel.
    EXPECT_TRUE(cursor->text().startsWith(QStringLiteral("2026-12-22 00:00:3"))) << cursor->text().toStdString();
    for (const char* figure : {"Voltage: ", "Current: 1.5 A", "Power: "})
        EXPECT_NE(cursor->text().indexOf(QLatin1String(figure)), -1) << figure;
    EXPECT_EQ(cursor->text().indexOf(QStringLiteral("Temperature")), -1) << "not shown, not told";
}

// Where the legend shows a figure's name, in the view's coordinates.
QPoint legendName(ChartView& view, const QString& name) {
    for (QGraphicsItem* item : view.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible() && text->toPlainText() == name)
            return view.mapFromScene(text->sceneBoundingRect().center());
    }
    ADD_FAILURE() << "no legend entry " << name.toStdString();
    return {};
}

TEST_F(ChartWindowTest, aClickOnALegendNameSwitchesTheFigureOffAndOnAgain) {
    frames(100, 100);
    window->setSpan(ChartWindow::Span::Minute);
    QCoreApplication::processEvents();  // the legend laid out, as it is on screen
    auto* view = window->findChild<ChartView*>();
    ASSERT_NE(view, nullptr);
    const auto click = [&](const QString& name) {
        // The name is looked up anew for each click, as switching a figure may lay the legend out
        // again.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, legendName(*view, name));
        QCoreApplication::processEvents();
    };
    const auto [t0, t1] = window->shownSpan();
    click(QStringLiteral("Power"));
    EXPECT_FALSE(window->plot().shown(Channel::Power));
    EXPECT_TRUE(window->following()) << "a click on the legend is no drag";
    EXPECT_EQ(window->shownSpan(), std::make_pair(t0, t1));
    // A shown figure without a value would still be named, as "no reading", so the missing name
    // proves it is switched off, wherever t1 lies.
    EXPECT_EQ(window->cursorText(t1).indexOf(QStringLiteral("Power")), -1);
    click(QStringLiteral("Power"));  // still in the legend, dimmed
    EXPECT_TRUE(window->plot().shown(Channel::Power));
    click(QStringLiteral("Temperature"));
    EXPECT_TRUE(window->plot().shown(Channel::Temperature)) << "one on request";
    ASSERT_EQ(window->plot().pieces(Channel::Temperature).size(), 1u);
    // All 100 readings are there although the figure was hidden while they came: hiding stops the
    // drawing, not the history.
    EXPECT_EQ(window->plot().pieces(Channel::Temperature)[0].size(), 100u);
}

TEST_F(ChartWindowTest, exportsTheChartAsPngAndSvgAndTheShownSpanAsCsv) {
    frames(100, 100);
    window->setSpan(ChartWindow::Span::Minute);
    const QString dir = QString::fromStdString(testing::TempDir());
    QString error;
    ASSERT_TRUE(window->exportImage(dir + QStringLiteral("chart_export.png"), &error)) << error.toStdString();
    QImage png(dir + QStringLiteral("chart_export.png"));
    EXPECT_FALSE(png.isNull());
    EXPECT_GT(png.width(), 500);
    ASSERT_TRUE(window->exportImage(dir + QStringLiteral("chart_export.svg"), &error));
    QFile svg(dir + QStringLiteral("chart_export.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray svgText = svg.readAll();
    EXPECT_TRUE(svgText.contains("<svg"));
    // The legend's name is found as plain text, so the export has to keep its labels as text and
    // not as outlines.
    EXPECT_TRUE(svgText.contains("Voltage"));

    ASSERT_TRUE(window->exportCsv(dir + QStringLiteral("chart_export.csv"), &error));
    QFile csv(dir + QStringLiteral("chart_export.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // Splitting at the line feed leaves the carriage return, which checks the CRLF line ends too.
    // There is no temperature column because that figure is not shown.
    EXPECT_EQ(lines[0], "time,elapsed_s,voltage_V,current_A,power_W\r");
    // The part after the last line feed is empty but counts, so 1 + 100 + 1 = 102.
    EXPECT_EQ(lines.size(), 100 + 2) << "a header, a row a reading, the last line end";
    EXPECT_TRUE(lines[1].startsWith("2026-12-22T00:00:02.000Z,"));
    ASSERT_FALSE(window->exportCsv(QStringLiteral("/nonexistent-dir/x.csv"), &error));
    // The message has to name the path, so that the user can see which file could not be written.
    EXPECT_NE(error.indexOf(QStringLiteral("/nonexistent-dir/x.csv")), -1);
    for (const char* f : {"chart_export.png", "chart_export.svg", "chart_export.csv"})
        QFile::remove(dir + QLatin1String(f));
}

}  // namespace
}  // namespace pm48::chart
