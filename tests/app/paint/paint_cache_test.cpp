// SPDX-License-Identifier: GPL-3.0-or-later
// The labels' kept pixels cannot show a stale pixel. Two windows take the same
// frames, blink phases, underlined digits and link states in step; one keeps
// its labels' finished pixels and copies them, the other draws every caption
// at every paint. What the screen holds of both must be equal, pixel for
// pixel, at every step. And the rectangle a new caption repaints holds every
// pixel in which the old and the new caption differ. What each figure reads
// is the core's (scenario files).
#include <QScreen>
#include <QTest>

#include "app/paint/repaint_pacer.h"
#include "view_fixture.h"

namespace pm48::test {
namespace {

using Fields = protocol::FieldValues;

const Fields kBase = {
    {"volt", 1245}, {"voltPoint", 2}, {"amp", 5000}, {"ampPoint", 3}, {"watt", 6172}, {"wattPoint", 1},
    {"temp", 252},  {"ah", 9296},     {"ahPoint", 3}, {"wh", 29412},  {"whPoint", 2}, {"time", 83},
    {"onOff", 1},   {"set1", 125},    {"set2", 1234},
};

Fields with(Fields f, std::initializer_list<std::pair<const std::string, std::int64_t>> more) {
    for (const auto& [k, v] : more) f[k] = v;
    return f;
}

// What the screen holds of a window: the sum of every repaint so far.
QImage onScreen(QWidget* w) {
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A second window beside the fixture's, driven with the same inputs.
struct Twin {
    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    std::unique_ptr<Program> program;
    std::unique_ptr<app::View> view;
    Twin() {
        serial.addDevice(kPort);
        program = std::make_unique<Program>(scheduler, serial, PortMap({kPort}));
        program->load();
        view = std::make_unique<app::View>(*program);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
};

class PaintCache : public ViewFixture {
protected:
    void deliverToBoth(const Fields& f) {
        protocol::LineFrame bytes = protocol::buildLine(f);
        twin.serial.deliver(kPort, {bytes.begin(), bytes.end()});
        deliverFrame(f);
    }
    void advanceBoth(int ms) {
        twin.scheduler.advance(ms);
        scheduler.advance(ms);
        settle();
    }
    Twin twin;
};

TEST_F(PaintCache, keptPixelsShowWhatDrawingEveryCaptionShows) {
    app::LabelWidget::setCaching(twin.view.get(), false);
    struct Step {
        const char* what;
        Fields frame;    // delivered when not empty
        int waitMs = 0;  // then the clock moves on
    } steps[] = {
        {"first frame", kBase},
        {"the same frame again", kBase},
        {"figures change width", with(kBase, {{"volt", 9}, {"amp", 12345}, {"watt", -5}, {"temp", 1001}})},
        {"points move", with(kBase, {{"voltPoint", 4}, {"ampPoint", 1}, {"wattPoint", 3}, {"ahPoint", 5}, {"whPoint", 1}})},
        {"milli and kilo shown", with(kBase, {{"ampPrefix", 0}, {"wattPrefix", 1}})},
        {"prefixes gone", with(kBase, {{"ampPrefix", 1}, {"wattPrefix", 0}})},
        {"output off, other mode", with(kBase, {{"onOff", 0}, {"mode", 1}})},
        {"blinking point and colon", with(kBase, {{"fourthBlink", 1}, {"colonBlink", 1}}), 100},
        {"their other phase", with(kBase, {{"fourthBlink", 1}, {"colonBlink", 1}}), 500},
        {"a field flashes", with(kBase, {{"select", 1}}), 500},
        {"in its other phase", with(kBase, {{"select", 1}}), 500},
        {"another field", with(kBase, {{"select", 3}}), 500},
        {"a setting digit", with(kBase, {{"select", 6}}), 500},
        {"the next digit", with(kBase, {{"select", 7}}), 500},
        {"the second setting", with(kBase, {{"select", 10}}), 500},
        {"its last digit", with(kBase, {{"select", 12}}), 500},
        {"editing ends", kBase},
        {"the link goes down", {}, 3000},
        {"and stays down", {}, 1000},
        {"frames again", with(kBase, {{"volt", 1300}})},
    };
    twin.scheduler.advance(2000);
    scheduler.advance(2000);
    QImage previous = onScreen(view.get());
    int changes = 0;
    // Qt's font engine draws a large glyph a little differently the first
    // time it meets it than later: the first pass through the table lets both
    // windows meet every glyph, the second compares.
    for (bool compare : {false, true}) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            if (!s.frame.empty()) deliverToBoth(s.frame);
            if (s.waitMs) advanceBoth(s.waitMs);
            settle();
            if (!compare) continue;
            QImage kept = onScreen(view.get());
            ASSERT_FALSE(kept.isNull());
            QImage drawn = onScreen(twin.view.get());
            EXPECT_TRUE(kept == drawn);
            changes += kept != previous;
            previous = kept;
        }
    }
    // The table shows the window changing, so equal images are no accident.
    EXPECT_GE(changes, 12);
}

TEST_F(PaintCache, aNewCaptionRepaintsEveryPixelItChanges) {
    acceptFrame(kBase);
    struct Change {
        const char* label;
        const char* from;
        const char* to;
    } changes[] = {
        {"Label8", "12.45", "00.09"}, {"Label8", "00.09", "1.245"},   {"Label10", "500.0", "12345"},
        {"Label12", "6.172", "0.0-5"}, {"Label14", "0.761", "0 761"}, {"Label17", "25.2℃", "100.1℃"},
        {"Label18", "092.96AH", "9.2960AH"}, {"Label21", "ON", "OFF"}, {"Label25", "M", ""},
        {"Label29", "2", "_"}, {"Label20", "01", "gj"}, {"Label31", "5", "8"}, {"Label31", "8", ""},
    };
    // A setting digit underlined, as the selection shows it.
    QFont underlined = label("Label31")->font();
    underlined.setUnderline(true);
    label("Label31")->setFont(underlined);
    for (const Change& c : changes) {
        SCOPED_TRACE(std::string(c.label) + ": " + c.from + " to " + c.to);
        app::LabelWidget* l = label(c.label);
        l->setText(QString::fromUtf8(c.from));
        settle();
        QImage before = l->grab().toImage();
        l->setText(QString::fromUtf8(c.to));
        QRect asked = app::RepaintPacer::instance().pendingFor(l);
        QImage after = l->grab().toImage();
        settle();
        QRect differs;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) differs = differs.united(QRect(x, y, 1, 1));
        ASSERT_FALSE(differs.isEmpty());
        EXPECT_TRUE(asked.contains(differs)) << "asked " << asked.x() << "," << asked.y() << " " << asked.width() << "x"
                                             << asked.height() << ", changed " << differs.x() << "," << differs.y()
                                             << " " << differs.width() << "x" << differs.height();
    }
}

}  // namespace
}  // namespace pm48::test
