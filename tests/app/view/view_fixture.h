// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window over one fake port in virtual time: the program as pm48 builds it,
// with the scheduler moved only by the test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/view/label_widget.h"
#include "app/view/panel_widget.h"
#include "app/view/view.h"
#include "fake/fake_serial.h"
#include "program/program.h"
#include "protocol/frame.h"

namespace pm48::test {

inline const std::string kPort = "/dev/ttyFAKE0";

class ViewFixture : public testing::Test {
protected:
    ViewFixture();
    ~ViewFixture() override;

    // Opens the port (the search's first tick) and feeds it one frame.
    void acceptFrame(const protocol::FieldValues& fields = {});
    void deliverFrame(const protocol::FieldValues& fields);
    // Lets Qt deliver what is pending, paints included: the panel's too,
    // which would wait for the next display frame on the real clock.
    void settle();

    QWidget* widget(const std::string& name) const;
    app::LabelWidget* label(const std::string& name) const;
    QWidget* key() const { return widget("Image2"); }
    app::PanelWidget* panel() const { return view->panel(); }
    // The written bytes as hex, one entry a write, with their virtual times.
    std::vector<std::pair<std::int64_t, std::string>> writes() const;

    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    std::unique_ptr<Program> program;
    std::unique_ptr<app::View> view;
};

}  // namespace pm48::test
