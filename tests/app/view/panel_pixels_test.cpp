// SPDX-License-Identifier: GPL-3.0-or-later
// The meter face cannot show a wrong or a stale pixel. For a table of frames,
// blink phases, underlined digits, link states and the key held down, the
// face laid out of the glyph atlas's masks and the kept pictures equals,
// pixel for pixel, the face with every glyph's outline filled in its cell and
// every picture drawn by QPainter, at device pixel ratios 1, 1.5 and 2. And
// what the window's backing store holds after the repaints those changes
// asked for (only the cells that changed, at most once a display frame)
// equals the face drawn whole. What each figure reads is the core's
// (scenario files).
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "view_fixture.h"

namespace pm48::test {
namespace {

using Fields = protocol::FieldValues;
using Drawing = app::PanelWidget::Drawing;

const Fields kBase = {
    {"volt", 1245},  {"voltPoint", 2},   {"amp", 5000},      {"ampPoint", 3}, {"watt", 6172}, {"wattPoint", 1},
    {"fourth", 761}, {"fourthPoint", 1}, {"fourthBlink", 1}, {"temp", 252},   {"ah", 9296},   {"ahPoint", 3},
    {"wh", 29412},   {"whPoint", 2},     {"time", 155},      {"onOff", 1},    {"set1", 120},  {"set2", 1234},
};

Fields with(Fields f, std::initializer_list<std::pair<const std::string, std::int64_t>> more) {
    for (const auto& [k, v] : more) f[k] = v;
    return f;
}

using PanelPixels = ViewFixture;

TEST_F(PanelPixels, theCachedFaceIsTheDrawnFaceAndTheScreenHoldsIt) {
    struct Step {
        const char* what;
        Fields frame;    // delivered when not empty
        int waitMs = 0;  // then the clock moves on
        bool keyDown = false;
    } steps[] = {
        {"first frame", kBase},
        {"the same frame again", kBase},
        {"figures change width",
         with(kBase, {{"volt", 9}, {"amp", 12345}, {"watt", -5}, {"temp", 1001}, {"time", 6000}})},
        {"points move",
         with(kBase, {{"voltPoint", 4}, {"ampPoint", 1}, {"wattPoint", 3}, {"ahPoint", 5}, {"whPoint", 1}})},
        {"milli and kilo shown", with(kBase, {{"ampPrefix", 0}, {"wattPrefix", 1}, {"temp", -105}})},
        {"prefixes gone", with(kBase, {{"ampPrefix", 1}, {"wattPrefix", 0}})},
        {"output off, other mode", with(kBase, {{"onOff", 0}, {"mode", 1}})},
        {"blinking point and colon", with(kBase, {{"fourthBlink", 0}, {"colonBlink", 1}}), 100},
        {"their other phase", with(kBase, {{"fourthBlink", 0}, {"colonBlink", 1}}), 500},
        {"a field flashes", with(kBase, {{"select", 1}}), 500},
        {"in its other phase", with(kBase, {{"select", 1}}), 500},
        {"another field", with(kBase, {{"select", 3}}), 500},
        {"a setting digit", with(kBase, {{"select", 6}}), 500},
        {"a digit underlined", with(kBase, {{"select", 7}}), 500},
        {"the next digit", with(kBase, {{"select", 9}}), 500},
        {"the second setting", with(kBase, {{"select", 10}}), 500},
        {"its digits underlined", with(kBase, {{"select", 14}}), 500},
        {"and the last", with(kBase, {{"select", 22}}), 500},
        {"editing ends", kBase},
        {"the key held down", {}, 0, true},
        {"the link goes down", {}, 3000},
        {"and stays down", {}, 1000},
        {"frames again", with(kBase, {{"volt", 1300}})},
    };
    acceptFrame(kBase);
    QWindow* window = view->windowHandle();
    QImage previous;
    int changes = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (!s.frame.empty()) deliverFrame(s.frame);
        if (s.keyDown) QTest::mousePress(window, Qt::LeftButton, {}, key()->mapTo(view.get(), key()->rect().center()));
        if (s.waitMs) scheduler.advance(s.waitMs);
        settle();
        for (double dpr : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(dpr);
            const QImage cached = panel()->render(dpr, Drawing::Cached);
            const QImage drawn = panel()->render(dpr, Drawing::Direct);
            ASSERT_EQ(cached.size(), drawn.size());
            EXPECT_TRUE(cached == drawn);
        }
        // The window shows the panel from its top 1080 twips down.
        const QImage whole = panel()->render(1.0, Drawing::Direct);
        const QPoint at = panel()->mapTo(view.get(), QPoint(0, 0));
        const QImage shown = view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = whole.copy(QRect(-at, shown.size()));
        EXPECT_TRUE(shown == expected) << "the screen holds stale pixels";
        changes += whole != previous;
        previous = whole;
        if (s.keyDown)
            QTest::mouseRelease(window, Qt::LeftButton, {}, key()->mapTo(view.get(), key()->rect().center()));
    }
    // The table shows the face changing, so equal images are no accident.
    EXPECT_GE(changes, 16);
}

}  // namespace
}  // namespace pm48::test
