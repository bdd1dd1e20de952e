// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up view names a port another program holds, with the holder its
// lock gives, from the Load event's first try on; under the access line when
// that line names a port the user may not open; gone when the port opens and
// with the start-up view. Offscreen, in virtual time, on fake ports whose
// holders the test gives. The window's own controls are as without it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "app/port_holder_line.h"
#include "app/view/label_widget.h"
#include "fake/fake_serial.h"
#include "protocol/frame.h"

namespace pm48::test {
namespace {

const std::string kHeld = "/dev/fake/held";
const std::string kRefused = "/dev/fake/refused";
const std::string kMeter = "/dev/fake/meter";

void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

using Devices = std::vector<std::pair<std::string, FakeSerial::Device>>;

// The window over these devices, as pm48 builds it.
struct Window {
    explicit Window(const Devices& devices) {
        std::vector<std::string> ports;
        for (const auto& [path, kind] : devices) {
            serial.addDevice(path, kind);
            ports.push_back(path);
        }
        program = std::make_unique<Program>(scheduler, observed, PortMap(ports));
        holders = std::make_unique<app::PortHolderLine>(
            *program, observed, [this](const std::string& device) { return device == kHeld ? holder : std::nullopt; });
        program->load();
        view = std::make_unique<app::View>(*program);
        holders->attach(*view);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }
    ~Window() {
        view.reset();
        settle();
    }
    const QLabel& line() const { return *holders->line(); }
    QWidget* access() const { return view->widgetFor("lblPortAccess"); }
    void pass(int ms) {
        scheduler.advance(ms);
        settle();
    }

    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    record::ObservedBackend observed{serial};
    std::optional<PortHolder> holder = PortHolder{4321, "pm48-log"};
    std::unique_ptr<Program> program;
    std::unique_ptr<app::PortHolderLine> holders;
    std::unique_ptr<app::View> view;
};

TEST(PortHolderLine, namesThePortInUseAndItsHolderFromTheFirstTryUntilItOpens) {
    Window w({{kHeld, FakeSerial::Device::Busy}});
    // Known from the Load event's own try, before the search has begun.
    ASSERT_TRUE(w.line().isVisible());
    EXPECT_EQ(w.line().text().toStdString(), kHeld + " is in use by pm48-log (process 4321)");
    EXPECT_EQ(w.line().toolTip(), w.line().text());
    EXPECT_EQ(w.line().geometry().topLeft(), w.access()->geometry().topLeft());
    // The window's own access line says nothing of it, as before.
    EXPECT_FALSE(w.access()->isVisible());
    EXPECT_EQ(w.program->form.lblPortAccess.caption(), "");

    // Another holder at the search's next try, or one whose lock names no program.
    w.holder = PortHolder{99, ""};
    w.pass(2000);
    EXPECT_EQ(w.line().text().toStdString(), kHeld + " is in use by process 99");
    w.holder.reset();
    w.pass(2000);
    EXPECT_EQ(w.line().text().toStdString(), kHeld + " is in use by another program");

    // Let go: the search opens it and the line goes.
    w.serial.addDevice(kHeld, FakeSerial::Device::Free);
    w.pass(2000);
    EXPECT_EQ(w.serial.openPath(), kHeld);
    EXPECT_FALSE(w.line().isVisible());
}

TEST(PortHolderLine, standsUnderTheAccessLineAndGoesWithTheStartUpView) {
    Window w({{kRefused, FakeSerial::Device::Denied},
              {kHeld, FakeSerial::Device::Busy},
              {kMeter, FakeSerial::Device::Free}});
    ASSERT_TRUE(w.access()->isVisible());
    ASSERT_TRUE(w.line().isVisible());
    EXPECT_EQ(w.line().geometry().left(), w.access()->geometry().left());
    EXPECT_GT(w.line().geometry().top(), w.access()->geometry().top()) << "under the access line's caption";
    // The meter on the next port: its first frame brings the meter view, and the line goes.
    while (w.serial.openPath() != kMeter && w.scheduler.now() < 20'000) w.pass(2000);
    ASSERT_EQ(w.serial.openPath(), kMeter);
    const protocol::LineFrame f = protocol::buildLine({{"volt", 1200}, {"voltPoint", 2}});
    w.serial.deliver(kMeter, {f.begin(), f.end()});
    settle();
    ASSERT_TRUE(w.program->form.state.meterViewShown);
    EXPECT_FALSE(w.line().isVisible());
}

}  // namespace
}  // namespace pm48::test
