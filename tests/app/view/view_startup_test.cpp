// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up view as the user first sees it: its size, caption, the three
// prompts with their texts and colours, the hidden meter panel, and the port
// line's tooltip. How the prompts' texts come about is the core's (scenario
// files); this checks that the window shows them.
#include <QImage>

#include "app/view/design_font.h"
#include "view_fixture.h"

namespace pm48::test {
namespace {

using StartupView = ViewFixture;

// Pixels of a widget's picture that are clearly of this colour.
int pixelsOfColour(QWidget* w, QColor want) {
    QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
                std::abs(c.blue() - want.blue()) < 40)
                ++n;
        }
    return n;
}

TEST_F(StartupView, isTheDesignClientAreaWithTheCaption) {
    EXPECT_EQ(view->size(), view->twips().size(kDesignClientWidth, kDesignClientHeight));
    EXPECT_EQ(view->minimumSize(), view->maximumSize());
    EXPECT_EQ(view->windowTitle().toStdString(), program->form.window.caption());
    EXPECT_FALSE(view->windowIcon().isNull());
    EXPECT_FALSE(widget("Frame5")->isVisible());
}

TEST_F(StartupView, showsThePromptsInTheirColoursInsideTheClientArea) {
    struct Case {
        const char* name;
        const char* text;
        QColor colour;
        int lines;
    } cases[] = {
        {"Label37", "正在检测端口：", QColor(0, 0, 255), 1},
        {"Label38", "请连接好串口", QColor(255, 0, 0), 1},
        {"Label39", "Please connect the serial port!", QColor(255, 0, 0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::LabelWidget* l = label(c.name);
        EXPECT_EQ(l->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(l->isVisible());
        EXPECT_TRUE(view->rect().contains(QRect(l->mapTo(view.get(), QPoint(0, 0)), l->size())));
        EXPECT_EQ(l->textColour(), c.colour);
        EXPECT_GT(pixelsOfColour(l, c.colour), 10) << "the caption is not drawn in its colour";
        EXPECT_EQ(l->lineCount(), c.lines);
    }
}

TEST_F(StartupView, nothingElseShowsInTheClientArea) {
    // Every other widget that is shown lies outside the client area; the
    // controls outside it in both views have no widget at all.
    QRect client = view->rect();
    for (QWidget* w : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        std::string name = w->objectName().toStdString();
        if (name == "Label37" || name == "Label38" || name == "Label39" || !w->isVisible() || w->isWindow()) continue;
        EXPECT_FALSE(client.intersects(w->geometry())) << name;
    }
    for (const char* outside :
         {"Frame1", "Frame2", "Frame3", "Frame4", "Command5", "cmdSend", "txtReceive", "chkHexSend"})
        EXPECT_EQ(view->widgetFor(outside), nullptr) << outside;
}

TEST_F(StartupView, portLineCarriesTheDeviceBeingTried) {
    scheduler.advance(2000);
    settle();
    EXPECT_EQ(label("Label37")->text().toStdString(), program->form.Label37.caption());
    EXPECT_EQ(label("Label37")->toolTip().toStdString(), kPort);
}

TEST(StartupViewPortAccess, lineShowsOnlyWithACaption) {
    for (bool denied : {false, true}) {
        SCOPED_TRACE(denied ? "a port the user may not open" : "every port usable");
        Scheduler scheduler;
        FakeSerial serial;
        serial.addDevice(kPort, denied ? FakeSerial::Device::Denied : FakeSerial::Device::Free);
        Program program(scheduler, serial, PortMap({kPort}));
        program.load();
        app::View view(program);
        view.show();
        auto* line = qobject_cast<app::LabelWidget*>(view.widgetFor("lblPortAccess"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->isVisible(), denied);
        EXPECT_EQ(line->text().toStdString(), program.form.lblPortAccess.caption());
        if (denied) {
            EXPECT_TRUE(view.rect().contains(line->geometry()));
            EXPECT_FALSE(line->toolTip().isEmpty());
        }
    }
}

TEST(StartupViewBuild, viewMadeBeforeLoadShowsWhatLoadDoes) {
    // pm48 loads first; a view made before the Load event must follow it too.
    Scheduler scheduler;
    FakeSerial serial;
    serial.addDevice(kPort);
    Program program(scheduler, serial, PortMap({kPort}));
    app::View view(program);
    EXPECT_TRUE(view.widgetFor("Frame5")->isVisibleTo(&view));
    program.load();
    EXPECT_FALSE(view.widgetFor("Frame5")->isVisibleTo(&view));
    EXPECT_EQ(view.widgetFor("Frame5")->pos(), view.twips().point(0, -1080));
    // The settings boxes lie outside the window: the core holds their state.
    EXPECT_EQ(view.widgetFor("cboComPort"), nullptr);
    EXPECT_EQ(program.form.cboComPort.text(), "COM1");
}

}  // namespace
}  // namespace pm48::test
