// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window over one fake port in virtual time: the program as pm48 builds it,
// with the scheduler moved only by the test.
#include <gtest/gtest.h>

#include <QSet>
#include <map>
#include <memory>
#include <string>

#include "app/view/label_widget.h"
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
    // Lets Qt deliver what is pending, paints included.
    static void settle();

    QWidget* widget(const std::string& name) const;
    app::LabelWidget* label(const std::string& name) const;
    QWidget* key() const { return widget("Image2"); }
    // The written bytes as hex, one entry a write, with their virtual times.
    std::vector<std::pair<std::int64_t, std::string>> writes() const;

    Scheduler scheduler;
    FakeSerial serial{[this] { return scheduler.now(); }};
    std::unique_ptr<Program> program;
    std::unique_ptr<app::View> view;
};

// Every widget that gets a paint event while it lives.
class PaintLog : public QObject {
public:
    PaintLog();
    ~PaintLog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSet<QWidget*> painted;
};

}  // namespace pm48::test
