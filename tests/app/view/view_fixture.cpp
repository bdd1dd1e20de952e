// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_fixture.h"

#include <QApplication>
#include <QTest>

#include "protocol/frame.h"

namespace pm48::test {

// The device exists before the program is built, and the program is loaded before the view is made
// from it. Virtual time stays at its start, so tests begin in the start-up view.
ViewFixture::ViewFixture() {
    serial.addDevice(kPort);
    program = std::make_unique<Program>(scheduler, serial, PortMap({kPort}));
    program->load();
    view = std::make_unique<app::View>(*program);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    settle();
}

// Drops the window while the program, port and scheduler still stand, then drains what Qt has
// left. This call is why settle checks for a null view.
ViewFixture::~ViewFixture() {
    view.reset();
    settle();
}

void ViewFixture::settle() {
    // Handling one event can post another, hence several rounds.
    for (int i = 0; i < 4; ++i) {
        if (view && view->panel()) view->panel()->paintWaiting();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void ViewFixture::deliverFrame(const protocol::FieldValues& fields) {
    protocol::LineFrame f = protocol::buildLine(fields);
    serial.deliver(kPort, {f.begin(), f.end()});
    settle();
}

void ViewFixture::acceptFrame(const protocol::FieldValues& fields) {
    // Each call moves the clock by 2000 ms. A failed assertion below leaves only this helper; the
    // calling test runs on.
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
    // Covers the fixture's whole life, not just the latest gesture.
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const SerialWrite& w : serial.writes()) { out.emplace_back(w.t, protocol::hexOf(w.bytes)); }
    return out;
}

}  // namespace pm48::test
