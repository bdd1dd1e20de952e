// SPDX-License-Identifier: GPL-3.0-or-later
// The meter view: the switch on the first accepted frame, the panel's
// layout, and that a change repaints only the widget it concerns. What each
// figure reads is the core's (scenario files).
#include "view_fixture.h"

namespace pm48::test {
namespace {

using MeterView = ViewFixture;

const protocol::FieldValues kFrame = {
    {"volt", 1245}, {"voltPoint", 2}, {"amp", 5000}, {"ampPoint", 3}, {"watt", 6172}, {"wattPoint", 1},
    {"temp", 252},  {"ah", 9296},     {"ahPoint", 3}, {"wh", 29412},  {"whPoint", 2}, {"time", 83},
    {"onOff", 1},   {"set1", 125},    {"set2", 1234},
};

QRect globalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

TEST_F(MeterView, firstFrameGrowsTheWindowAndShowsThePanel) {
    acceptFrame(kFrame);
    EXPECT_EQ(view->size(), view->twips().size(kMeterViewWidth - kFrameExtraWidth, kMeterViewHeight - kFrameExtraHeight));
    QWidget* panel = widget("Frame5");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), view->twips().point(0, -1080));
    // The panel covers the prompts and the receive area.
    for (const char* behind : {"Label37", "Label38", "Label39", "Frame3"}) {
        QWidget* w = widget(behind);
        QPoint centre = w->mapTo(view.get(), w->rect().center());
        QWidget* top = view->childAt(centre);
        EXPECT_TRUE(top == panel || panel->isAncestorOf(top)) << behind;
    }
}

TEST_F(MeterView, labelsShowTheirCaptionsInCyanOnOneLine) {
    acceptFrame(kFrame);
    for (Control* c : program->form.childrenOf(&program->form.Frame5)) {
        if (c->kind() != ControlKind::Label) continue;
        const auto& core = static_cast<const Label&>(*c);
        SCOPED_TRACE(core.name());
        app::LabelWidget* l = label(core.name());
        EXPECT_EQ(l->text().toStdString(), core.caption());
        EXPECT_EQ(l->isVisible(), core.visible());
        EXPECT_EQ(l->geometry(), view->twips().rect(core.design));
        QColor want = core.name() == std::string("Label9") ? QColor(255, 255, 255) : QColor(0, 255, 255);
        EXPECT_EQ(l->textColour(), want);
        if (!core.caption().empty()) {
            EXPECT_EQ(l->lineCount(), 1) << "the caption wraps";
        }
    }
}

TEST_F(MeterView, panelPicturesLieBehindTheLabelsInDesignOrder) {
    acceptFrame(kFrame);
    // Within the panel the first listed lies in front: the background last.
    QWidget* panel = widget("Frame5");
    QObjectList order = panel->children();  // back to front
    auto indexOf = [&](const char* name) { return order.indexOf(widget(name)); };
    EXPECT_EQ(indexOf("Image1"), 0);
    EXPECT_LT(indexOf("Image3"), indexOf("Image4"));
    EXPECT_LT(indexOf("Label8"), indexOf("Label12"));
    EXPECT_LT(indexOf("Image2"), indexOf("Label36"));
    EXPECT_EQ(widget("Image1")->size(), view->twips().size(12000, 7215));
}

TEST_F(MeterView, aChangedCaptionRepaintsOnlyWhatLiesUnderIt) {
    acceptFrame(kFrame);
    PaintLog log;
    program->form.Label17.setCaption("99.9℃");
    settle();
    QWidget* changed = widget("Label17");
    ASSERT_TRUE(log.painted.contains(changed));
    for (QWidget* w : log.painted)
        EXPECT_TRUE(globalRect(w).intersects(globalRect(changed))) << w->objectName().toStdString() << " repainted";
}

TEST_F(MeterView, aFrameRepaintsOnlyTheFiguresThatChanged) {
    acceptFrame(kFrame);
    {
        PaintLog log;
        deliverFrame(kFrame);
        EXPECT_TRUE(log.painted.isEmpty()) << "the same frame again repainted " << log.painted.size() << " widgets";
    }
    auto next = kFrame;
    next["volt"] = 1246;
    PaintLog log;
    deliverFrame(next);
    QWidget* volt = widget("Label8");
    ASSERT_TRUE(log.painted.contains(volt));
    for (QWidget* w : log.painted)
        EXPECT_TRUE(globalRect(w).intersects(globalRect(volt))) << w->objectName().toStdString() << " repainted";
}

TEST_F(MeterView, linkPictureGoesDownAfterThreeSilentSeconds) {
    acceptFrame(kFrame);
    struct Step {
        int waitMs;
        bool linkUp;
    } steps[] = {{1000, true}, {1000, true}, {1000, false}, {1000, false}};
    for (const Step& s : steps) {
        scheduler.advance(s.waitMs);
        settle();
        SCOPED_TRACE(scheduler.now());
        EXPECT_EQ(widget("Image3")->isVisible(), s.linkUp);
        EXPECT_EQ(widget("Image4")->isVisible(), !s.linkUp);
    }
}

}  // namespace
}  // namespace pm48::test
