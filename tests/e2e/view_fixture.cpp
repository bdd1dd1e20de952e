/*
 * Runs the whole program against a fake serial device and a virtual clock, with its real Qt window
 * on top. Frames go in through the fake device, the Qt events they cause are drained, and tests
 * then look at the widgets, the form or the bytes written back. The first frame of a test has to
 * go through acceptFrame, which lets the program open the port; later ones can be delivered
 * directly.
 */
#include "view_fixture.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

#include "reception/frame_layout.h"

namespace pm48::test {

ViewFixture::ViewFixture() {
    serial.addDevice(kPort);
    program = std::make_unique<Program>(scheduler, serial, PortMap({kPort}));
    program->load();
    view = std::make_unique<app::View>(*program);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    settle();
}

ViewFixture::~ViewFixture() {
    // The view refers to the program, so it goes first, and its remaining events are drained while
    // the program still exists.
    view.reset();
    settle();
}

void ViewFixture::settle() {
    // Handling one event may post another, so a few rounds are made; the fixed number keeps a
    // self-renewing event from hanging a test.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void ViewFixture::deliverFrame(const std::map<std::string, std::int64_t>& fields) {
    FrameBytes f = buildFrame(fields);
    serial.deliver(kPort, {f.begin(), f.end()});
    settle();
}

void ViewFixture::acceptFrame(const std::map<std::string, std::int64_t>& fields) {
    // Gives the program the time it needs to open the port. A failed ASSERT leaves only this
    // helper, not the calling test.
    scheduler.advance(2000);
    ASSERT_EQ(serial.openPath(), kPort);
    deliverFrame(fields);
    ASSERT_TRUE(program->form.state.meterViewShown);
}

QWidget* ViewFixture::widget(const std::string& name) const {
    QWidget* w = view->widgetFor(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

app::LabelWidget* ViewFixture::label(const std::string& name) const {
    auto* l = qobject_cast<app::LabelWidget*>(widget(name));
    EXPECT_NE(l, nullptr) << name << " is no label";
    return l;
}

std::vector<std::pair<std::int64_t, std::string>> ViewFixture::writes() const {
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const FakeSerial::Write& w : serial.writes()) {
        std::string hex;
        for (std::uint8_t b : w.bytes) {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", b);
            hex += two;
        }
        out.emplace_back(w.t, hex);
    }
    return out;
}

PaintLog::PaintLog() { qApp->installEventFilter(this); }
PaintLog::~PaintLog() { qApp->removeEventFilter(this); }

bool PaintLog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) painted.insert(static_cast<QWidget*>(watched));
    // False lets the event go on to its widget, so logging does not stop the painting.
    return false;
}

}  // namespace pm48::test
