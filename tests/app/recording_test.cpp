// SPDX-License-Identifier: GPL-3.0-or-later
// Recording from the window, offscreen and in virtual time: the menu a right
// click opens (not on the key, whose gestures stay the meter's), recording
// every frame or every second with the title counting rows, stopping,
// copying the latest reading (once there is one), a raw capture, the title
// that says what runs, a write error shown as a red line that reads over the
// panel and a message box, and the menu in Chinese for a Chinese locale. The row formats
// and the recorder's rules are tests/record's.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/record_dialog.h"
#include "app/recording_control.h"
#include "app/window_menu.h"
#include "qt/user_language.h"
#include "record/readings.h"
#include "view_fixture.h"

namespace pm48::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class Recording : public ViewFixture {
protected:
    Recording() {
        readings = std::make_unique<record::Readings>(*program);
        menu = std::make_unique<app::WindowMenu>(*view);
        control = std::make_unique<app::RecordingControl>(
            *view, *program, observed, *readings, *menu,
            record::RecorderClocks{[this] { return 1797919431000 + scheduler.now(); },
                                   [this] { return scheduler.now(); }});
        baseTitle = view->windowTitle();
        fs::remove(path);  // left by an earlier process of this id, ended before its clean-up
    }
    ~Recording() override {
        control.reset();
        menu.reset();
        fs::remove(path);
    }
    // Frames a tenth of a volt apart, ms of virtual time between them.
    void framesEvery(int ms, std::initializer_list<int> decivolts) {
        for (int v : decivolts) {
            scheduler.advance(ms);
            deliverFrame({{"volt", v}, {"voltPoint", 3}});
        }
    }
    // A right click at a point of a widget (its centre when none is given).
    QMenu* openMenuAt(QWidget* on, std::optional<QPoint> point = {}) {
        QPoint at = on->mapTo(view.get(), point.value_or(on->rect().center()));
        QTest::mouseClick(view->windowHandle(), Qt::RightButton, {}, at);
        settle();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    std::string path =
        (fs::temp_directory_path() / ("pm48-view-recording-" + std::to_string(::getpid()) + ".csv")).string();
    record::ObservedBackend observed{serial};  // the capture's view of the line (here not the program's own)
    std::unique_ptr<record::Readings> readings;
    std::unique_ptr<app::WindowMenu> menu;
    std::unique_ptr<app::RecordingControl> control;
    QString baseTitle;
};

TEST_F(Recording, theMenuRecordsStopsAndCopies) {
    acceptFrame({{"volt", 100}, {"voltPoint", 3}});
    QMenu* shown = openMenuAt(view.get(), view->placeOf("Label8").center());
    ASSERT_NE(shown, nullptr) << "a right click on the readout opens the menu";
    QStringList entries;
    for (QAction* a : shown->actions()) entries << a->text() + " " + a->shortcut().toString();
    EXPECT_EQ(entries, (QStringList{"Record readings… Ctrl+R", "Stop recording Ctrl+Shift+R", "Copy readings Ctrl+C",
                                    " ", "Capture raw stream… Ctrl+Shift+C", " ", "About PM-48 ", "Quit Ctrl+Q"}));
    EXPECT_FALSE(control->stopAction->isEnabled());
    shown->close();

    // Record: the dialog offers a new file in the documents folder and the three periods.
    control->recordAction->trigger();
    settle();
    app::RecordDialog* dialog = control->dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(QRegularExpression(R"(.*/pm48-\d{8}-\d{6}\.csv$)").match(dialog->path()).hasMatch())
        << dialog->path().toStdString();
    EXPECT_EQ(dialog->findChild<QComboBox*>()->count(), 3);
    dialog->setPath(QString::fromStdString(path));
    dialog->accept();
    settle();
    ASSERT_TRUE(control->recording());
    EXPECT_FALSE(control->recordAction->isEnabled());

    framesEvery(300, {101, 102, 103});
    EXPECT_EQ(control->rows(), 3);
    EXPECT_EQ(view->windowTitle(), baseTitle + " — recording, 3 rows");
    EXPECT_EQ(program->form.window.caption(), baseTitle.toStdString()) << "the core's caption stays";

    // Stop, by its shortcut.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(control->recording());
    EXPECT_EQ(view->windowTitle(), baseTitle);
    framesEvery(300, {104});
    auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("time,elapsed_s,voltage_V,", 0), 0u);
    EXPECT_NE(lines[1].find(",0.300,10.1,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[3].find(",0.900,10.3,"), std::string::npos) << lines[3];

    // Copy: the latest reading under its header, tab-separated.
    control->copyAction->trigger();
    QStringList copied = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_GE(copied.size(), 2);
    EXPECT_TRUE(copied[0].startsWith("time\tvoltage_V\tcurrent_A\t"));
    EXPECT_TRUE(copied[1].contains("\t10.4\t")) << copied[1].toStdString();
}

TEST_F(Recording, copyWaitsForTheFirstReading) {
    QGuiApplication::clipboard()->setText("kept");
    EXPECT_FALSE(control->copyAction->isEnabled());
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    acceptFrame({{"volt", 104}, {"voltPoint", 3}});
    EXPECT_TRUE(control->copyAction->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("\t10.4\t")) << copied.toStdString();
}

TEST_F(Recording, everySecondWritesTheLastReadingOfEachSecond) {
    acceptFrame({{"volt", 100}, {"voltPoint", 3}});
    ASSERT_TRUE(control->start(QString::fromStdString(path), 1000, false));
    framesEvery(300, {101, 102, 103, 104, 105, 106, 107});  // at 300 ms to 2100 ms
    control->stop();
    auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find(",0.900,10.3,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(",1.800,10.6,"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(",2.100,10.7,"), std::string::npos) << lines[3];
}

TEST_F(Recording, aWriteErrorShowsARedLineAndAMessage) {
    acceptFrame();
    EXPECT_FALSE(control->start(QStringLiteral("/dev/full"), 0, false));
    settle();
    EXPECT_FALSE(control->recording());
    EXPECT_TRUE(control->errorLine().isVisible());
    EXPECT_EQ(control->errorLine().text(), "Recording stopped: cannot write to /dev/full: No space left on device");
    auto* box = view->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), control->errorLine().text());
    EXPECT_TRUE(control->recordAction->isEnabled());

    // A file that is there is not replaced unless the user agreed.
    std::ofstream(path) << "keep\n";
    EXPECT_FALSE(control->start(QString::fromStdString(path), 0, false));
    EXPECT_EQ(fileLines(path), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(control->errorLine().text(), QString::fromStdString("Recording stopped: " + path + " already exists"));
}

TEST_F(Recording, theTitleSaysWhatRunsWhenARecordingAndACaptureRunTogether) {
    const std::string capturePath = path + ".scn";
    acceptFrame();
    ASSERT_TRUE(control->start(QString::fromStdString(path), 0, true));
    framesEvery(300, {1});
    ASSERT_TRUE(control->startCapture(QString::fromStdString(capturePath)));
    EXPECT_EQ(view->windowTitle(), baseTitle + " — recording, 1 rows — capturing raw stream");
    framesEvery(300, {2});
    EXPECT_EQ(view->windowTitle(), baseTitle + " — recording, 2 rows — capturing raw stream");
    control->stop();
    EXPECT_EQ(view->windowTitle(), baseTitle + " — capturing raw stream");
    control->stopCapture();
    EXPECT_EQ(view->windowTitle(), baseTitle);
    fs::remove(capturePath);
}

// WCAG's contrast of two colours: 4.5 and over reads as body text.
double contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How far a colour lies from every blend of a and b (RGB from 0 to 1).
double offTheBlend(const QColor& c, const QColor& a, const QColor& b) {
    auto minus = [](const QColor& x, const QColor& y) {
        return std::array<double, 3>{x.redF() - y.redF(), x.greenF() - y.greenF(), x.blueF() - y.blueF()};
    };
    const auto d = minus(c, a), e = minus(b, a);
    const double t =
        std::clamp((d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / (e[0] * e[0] + e[1] * e[1] + e[2] * e[2]), 0.0, 1.0);
    return std::hypot(d[0] - t * e[0], d[1] - t * e[1], d[2] - t * e[2]);
}

// The error line in the meter view lies beside the link picture, over the
// panel's caption only, and every pixel of it is its own: its background or
// its text, blended, nothing of the panel showing through.
TEST_F(Recording, theErrorLineReadsOverThePanelAndCoversNoFigure) {
    acceptFrame({{"volt", 100}});
    ASSERT_FALSE(control->start(QStringLiteral("/dev/full"), 0, false));
    settle();
    const QLabel& line = control->errorLine();
    ASSERT_TRUE(line.isVisible());
    const QRect at = line.geometry();
    EXPECT_TRUE(view->rect().contains(at));
    for (const char* name : {"Image2", "Image3", "Image4", "Label8", "Label10", "Label12", "Label14", "Label17",
                             "Label20", "Label21", "Label22", "Label24", "Label36"})
        EXPECT_FALSE(at.intersects(view->placeOf(name))) << name;
    EXPECT_GE(at.height(), line.fontMetrics().height()) << "the whole text fits";

    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = shot.devicePixelRatio();
    const QRect px((QPointF(at.topLeft()) * dpr).toPoint(), (QSizeF(at.size()) * dpr).toSize());
    // The box's colours, from its middle row: the most common is its background, the farthest from that its text.
    std::map<QRgb, int> counts;
    for (int x = px.left(); x <= px.right(); ++x) ++counts[shot.pixel(x, px.center().y())];
    const QColor background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    QColor text = background;
    for (auto& [rgb, n] : counts)
        if (contrast(QColor(rgb), background) > contrast(text, background)) text = QColor(rgb);
    EXPECT_GE(contrast(text, background), 4.5)
        << text.name().toStdString() << " on " << background.name().toStdString();
    // Inside its rounded corners every pixel lies between the two.
    int stray = 0;
    const QRect inner = px.adjusted(4 * dpr, 4 * dpr, -4 * dpr, -4 * dpr);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (offTheBlend(shot.pixelColor(x, y), background, text) > 0.08) ++stray;
        }
    EXPECT_EQ(stray, 0) << "pixels of the panel showing through the error line";
}

TEST_F(Recording, clicksOnTheKeyWithAnyButtonStayTheMetersAndOpenNoMenu) {
    acceptFrame();
    std::vector<std::string> events;
    Image& k = program->form.Image2;
    for (auto [handler, name] : {std::pair{&k.onMouseDown, "down"}, {&k.onMouseUp, "up"}, {&k.onClick, "click"}})
        *handler = [&events, name = name, inner = *handler] {
            events.push_back(name);
            inner();
        };
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton, Qt::MiddleButton}) {
        events.clear();
        const std::size_t before = writes().size();
        const std::int64_t t0 = scheduler.now();
        QPoint at = key()->mapTo(view.get(), key()->rect().center());
        QTest::mouseClick(view->windowHandle(), button, {}, at);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << button;
        EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"})) << button;
        scheduler.advance(200);
        ASSERT_EQ(writes().size(), before + 1) << button;
        EXPECT_EQ(writes().back(), (std::pair<std::int64_t, std::string>{t0 + 200, "7E5F02"})) << button;
        scheduler.advance(3000);  // the key's timers come to rest before the next gesture
    }
}

TEST_F(Recording, theMenuStartsAndStopsARawCapture) {
    acceptFrame();
    ASSERT_TRUE(control->startCapture(QString::fromStdString(path)));
    EXPECT_EQ(control->captureAction->text(), "Stop capturing raw stream");
    EXPECT_EQ(view->windowTitle(), baseTitle + " — capturing raw stream");
    framesEvery(300, {1, 2});
    control->captureAction->trigger();
    EXPECT_FALSE(control->capturing());
    EXPECT_EQ(control->captureAction->text(), "Capture raw stream…");
    EXPECT_EQ(view->windowTitle(), baseTitle);
    auto lines = fileLines(path);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("# pm48 raw capture", 0), 0u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ports 1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "wait 300"), lines.end());
    EXPECT_EQ(lines.back(), "dump");
}

TEST_F(Recording, theMenuSpeaksTheUsersLanguage) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QTranslator* zh = app::installTranslations(*QCoreApplication::instance(), "pm48");
    QLocale::setDefault(QLocale::c());
    ASSERT_NE(zh, nullptr);
    app::WindowMenu chineseMenu(*view);
    app::RecordingControl chinese(*view, *program, observed, *readings, chineseMenu,
                                  {[] { return 0; }, [] { return 0; }});
    QCoreApplication::removeTranslator(zh);
    delete zh;
    EXPECT_EQ(chinese.recordAction->text(), QString::fromUtf8("记录读数…"));
    EXPECT_EQ(chinese.stopAction->text(), QString::fromUtf8("停止记录"));
    EXPECT_EQ(chinese.copyAction->text(), QString::fromUtf8("复制读数"));
    EXPECT_EQ(control->recordAction->text(), "Record readings…") << "made before: stays English";
}

}  // namespace
}  // namespace pm48::test
