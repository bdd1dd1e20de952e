// SPDX-License-Identifier: GPL-3.0-or-later
// The meter view: the switch on the first accepted frame, the panel's
// captions in the design font's cells, and that a change repaints only the
// cells whose glyph changed. What each figure reads is the core's (scenario
// files); that the pixels are right, the panel's pixel tests.
#include <QPaintEvent>
#include <QScreen>
#include "app/view/design_font.h"

#include "view_fixture.h"

namespace pm48::test {
namespace {

using MeterView = ViewFixture;

// Feeds frames of field values through the program and reads the outcome back from the panel in
// three ways: its laid-out captions, its rendered image and the paint events it receives. Each
// test begins with acceptFrame, because the panel comes into sight with the first accepted frame;
// later readings go in through deliverFrame. The tests share these values as a baseline and change
// copies of them. A point field counts the digits before the decimal point, so volt 1302 with
// voltPoint 2 reads 13.02.
const protocol::FieldValues kFrame = {
    {"volt", 1245},   {"voltPoint", 2}, {"amp", 5000}, {"ampPoint", 3}, {"watt", 6172},
    {"wattPoint", 1}, {"temp", 252},    {"ah", 9296},  {"ahPoint", 3},  {"wh", 29412},
    {"whPoint", 2},   {"time", 83},     {"onOff", 1},  {"set1", 125},   {"set2", 1234},
};

// The regions each widget is painted in while it lives.
class PaintRegions : public QObject {
public:
    PaintRegions() { qApp->installEventFilter(this); }
    ~PaintRegions() override { qApp->removeEventFilter(this); }
    // isWidgetType guards the cast, since a QWindow can receive Paint events too. Regions add up
    // over repeated paints, and returning false lets the event go on, so the widgets still draw as
    // usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted[static_cast<QWidget*>(watched)] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    // Regions are in each widget's own coordinates. An entry appears only with a first Paint
    // event, so an empty map means that nothing was painted.
    std::map<QWidget*, QRegion> painted;
};

TEST_F(MeterView, firstFrameGrowsTheWindowAndShowsThePanel) {
    acceptFrame(kFrame);
    EXPECT_EQ(view->size(),
              view->twips().size(kMeterViewWidth - kFrameExtraWidth, kMeterViewHeight - kFrameExtraHeight));
    QWidget* shown = widget("Frame5");
    EXPECT_EQ(shown, panel());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->pos(), view->twips().point(0, -1080));
    // The panel covers the prompts.
    for (const char* behind : {"Label37", "Label38", "Label39"}) {
        QWidget* w = widget(behind);
        QPoint centre = w->mapTo(view.get(), w->rect().center());
        QWidget* top = view->childAt(centre);
        EXPECT_TRUE(top == shown || shown->isAncestorOf(top)) << behind;
        EXPECT_FALSE(view->inSight(w)) << behind;
    }
}

TEST_F(MeterView, captionsStandInTheDesignFontsCellsFromTheirLabelsLeftEdge) {
    acceptFrame(kFrame);
    const double dpr = 1;
    int songCaptions = 0;
    for (const app::PanelWidget::Caption& c : panel()->captions(dpr)) {
        const Label& core = *c.label;
        SCOPED_TRACE(core.name());
        EXPECT_EQ(c.layout.shown, core.visible());
        EXPECT_EQ(c.layout.clip, view->twips().rect(core.design));
        const QColor want = core.name() == std::string("Label9") ? QColor(255, 255, 255) : QColor(0, 255, 255);
        EXPECT_EQ(QColor::fromRgba(c.layout.colour), want);
        const QString caption = QString::fromStdString(core.caption());
        if (caption.isEmpty() || core.font.family != "宋体") continue;
        ++songCaptions;
        // One cell a character, on one line, half an em for ASCII, a whole one for the rest.
        ASSERT_EQ(c.layout.glyphs.size(), static_cast<std::size_t>(caption.size()));
        // Points to pixels: 9 points at 96 dpi make an em of 12, so ASCII advances 6 and other
        // characters 12.
        const double em = core.font.points * view->logicalDpiY() / 72.0;
        double x = view->twips().x(core.design.left);
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const app::LaidGlyph& g = c.layout.glyphs[static_cast<std::size_t>(i)];
            const double width = (caption[i].unicode() < 0x80 ? 0.5 : 1.0) * em;
            EXPECT_EQ(g.cell.left(), std::lround(x)) << "cell " << i;
            EXPECT_EQ(g.cell.top(), c.layout.glyphs.front().cell.top()) << "cell " << i;
            // x keeps its fraction and is rounded only for the comparison. With an em of 15, ASCII
            // cells start at 0, 8, 15 and 23; rounding every width to 8 would drift to 0, 8, 16
            // and 24.
            x += width;
        }
    }
    // Keeps the loop from passing by skipping: blank captions and other fonts never reach the cell
    // checks.
    EXPECT_GE(songCaptions, 28);
    // The current's last digit stands clear of its unit: the cells end before "A".
    const auto captions = panel()->captions(dpr);
    auto find = [&](const char* name) {
        return std::find_if(captions.begin(), captions.end(),
                            [&](const auto& c) { return c.label->name() == std::string(name); });
    };
    EXPECT_LT(find("Label10")->layout.ink().right(), find("Label11")->layout.ink().left());
    EXPECT_LT(find("Label12")->layout.ink().right(), find("Label13")->layout.ink().left());
    EXPECT_LT(find("Label20")->layout.ink().right(), find("Label27")->layout.ink().left());
}

TEST_F(MeterView, aFrameRepaintsOnlyTheCellsWhoseGlyphChanged) {
    acceptFrame(kFrame);
    {
        PaintRegions log;
        deliverFrame(kFrame);
        EXPECT_TRUE(log.painted.empty()) << "the same frame again repainted " << log.painted.size() << " widgets";
    }
    // Returns the layout by value, so the one taken before a frame stays as it was when the panel
    // changes.
    auto captionOf = [&](const char* name) {
        for (const auto& c : panel()->captions(1.0))
            if (c.label->name() == std::string(name)) return c.layout;
        return app::CaptionLayout{};
    };
    struct Case {
        const char* what;
        protocol::FieldValues change;
        const char* label;
        // Indexes count the point as well: 5000 to 5012 with ampPoint 3 turns 500.0 into 501.2, so
        // cells 2 and 4 change and the point in cell 3 stays.
        std::vector<int> cells;  // of that caption
    } cases[] = {
        {"the voltage's last digit", {{"volt", 1246}}, "Label8", {4}},
        {"two of the current's digits", {{"amp", 5012}}, "Label10", {2, 4}},
        {"the clock's minutes", {{"time", 84}}, "Label28", {1}},
    };
    // Changes pile up from case to case. Starting each from kFrame would put the previous figure
    // back as well, and its cells would be painted too.
    auto frame = kFrame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [k, v] : c.change) frame[k] = v;
        const app::CaptionLayout before = captionOf(c.label);
        PaintRegions log;
        deliverFrame(frame);
        const app::CaptionLayout after = captionOf(c.label);
        QRegion allowed;
        // Both the old and the new cell may be painted, as the old glyph has to be cleared
        // wherever the new one lands.
        for (int i : c.cells)
            allowed += before.glyphs[static_cast<std::size_t>(i)].cell | after.glyphs[static_cast<std::size_t>(i)].cell;
        // Checked first, because operator[] on the next line would add an empty entry for a panel
        // that was not painted.
        ASSERT_EQ(log.painted.count(panel()), 1u);
        const QRegion painted = log.painted[panel()];
        const QRect beyond = (painted - allowed).boundingRect();
        EXPECT_TRUE(beyond.isEmpty()) << "painted beyond the changed cells: " << beyond.x() << "," << beyond.y() << " "
                                      << beyond.width() << "x" << beyond.height();
        EXPECT_FALSE(painted.isEmpty());
        for (const auto& [w, region] : log.painted)
            EXPECT_EQ(w, panel()) << w->objectName().toStdString() << " repainted";
    }
}

TEST_F(MeterView, framesWhileTheWindowIsAwayPaintNothingAndShowWhenItIsBack) {
    acceptFrame(kFrame);
    settle();
    view->hide();
    auto frame = kFrame;
    {
        PaintRegions log;
        for (int volt : {1300, 1301, 1302}) {
            frame["volt"] = volt;
            deliverFrame(frame);
            scheduler.advance(100);
            settle();
        }
        EXPECT_TRUE(log.painted.empty()) << log.painted.size() << " widgets painted while the window was away";
    }
    view->show();
    settle();
    const QImage whole = panel()->render(1.0, app::PanelWidget::Drawing::Direct);
    // The panel's origin in the window, (0, -72) at 96 dpi; negated, it is the point of the
    // panel's image where the window begins, (0, 72).
    const QPoint at = panel()->mapTo(view.get(), QPoint(0, 0));
    // QImage's comparison needs equal formats, hence the conversion.
    const QImage shown = view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == whole.copy(QRect(-at, shown.size()))) << "the window came back with stale pixels";
    const auto captions = panel()->captions(1.0);
    const auto voltage = std::find_if(captions.begin(), captions.end(),
                                      [](const auto& c) { return c.label->name() == std::string("Label8"); });
    ASSERT_NE(voltage, captions.end());
    EXPECT_EQ(voltage->label->caption(), "13.02");
}

TEST_F(MeterView, linkPictureGoesDownAfterThreeSilentSeconds) {
    acceptFrame(kFrame);
    const QRect link = view->twips().rect(program->form.Image3.design);
    const QImage up = panel()->render(1.0, app::PanelWidget::Drawing::Direct).copy(link);
    struct Step {
        // Waits add up with no frame in between: the link still stands after 1000 and 2000 ms, and
        // is down at 3000 and 4000.
        int waitMs;
        bool linkUp;
    } steps[] = {{1000, true}, {1000, true}, {1000, false}, {1000, false}};
    for (const Step& s : steps) {
        scheduler.advance(s.waitMs);
        settle();
        SCOPED_TRACE(scheduler.now());
        EXPECT_EQ(program->form.Image4.visible(), !s.linkUp);
        const QImage now = panel()->render(1.0, app::PanelWidget::Drawing::Direct).copy(link);
        // The picture must equal the reference while the link is up and differ once it is down, so
        // the pixels are held to the same switch as the core's Image4.
        EXPECT_EQ(now == up, s.linkUp);
    }
}

}  // namespace
}  // namespace pm48::test
