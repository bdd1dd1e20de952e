// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed size as the window system sees it: maximizing comes back to
// normal at the enforced size, minimizing stays, a size forced on the window
// snaps back, in both views. The Resize rules themselves are the core's
// (fixed_size.scn).
#include <QWindow>

#include "view_fixture.h"

namespace pm48::test {
namespace {

// Changes the window's state or size, lets the events run with settle, and then compares the Qt
// window, and in most tests the core's form.window too, with what is expected. Each FixedSize test
// runs twice: in the start-up view and, after an accepted frame, in the meter view. The checks
// come after settle so that the window's reaction has already run.
class FixedSize : public ViewFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) acceptFrame({{"volt", 100}});
        // Taken after the frame, since the meter view has a size of its own.
        enforced = view->size();
    }
    QSize enforced;
};

TEST_P(FixedSize, maximizeComesBackToNormalAtTheEnforcedSize) {
    view->setWindowState(Qt::WindowMaximized);
    settle();
    EXPECT_EQ(program->form.window.state(), WindowState::Normal);
    EXPECT_FALSE(view->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(view->size(), enforced);
}

TEST_P(FixedSize, minimizeStaysAndRestoreBringsTheSizeBack) {
    view->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_EQ(program->form.window.state(), WindowState::Minimized);
    EXPECT_TRUE(view->windowState() & Qt::WindowMinimized);
    view->setWindowState(Qt::WindowNoState);
    settle();
    EXPECT_EQ(program->form.window.state(), WindowState::Normal);
    EXPECT_EQ(view->size(), enforced);
}

TEST_P(FixedSize, aSizeForcedOnTheWindowSnapsBack) {
    // Goes to the QWindow, because QWidget::resize would itself clamp the size to the fixed
    // minimum and maximum, and nothing would be forced.
    view->windowHandle()->resize(enforced + QSize(120, 80));
    settle();
    EXPECT_EQ(view->size(), enforced);
    EXPECT_EQ(program->form.window.width(), program->form.state.aaa);
    EXPECT_EQ(program->form.window.height(), program->form.state.bbb);
}

TEST_P(FixedSize, offersMinimizeButNoMaximize) {
    EXPECT_FALSE(view->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(view->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(view->minimumSize(), enforced);
    EXPECT_EQ(view->maximumSize(), enforced);
}

INSTANTIATE_TEST_SUITE_P(BothViews, FixedSize, testing::Bool(),
                         [](const auto& info) { return info.param ? "meterView" : "startupView"; });

TEST_F(ViewFixture, firstFrameWhileMinimizedShowsTheMeterViewOnRestore) {
    view->setWindowState(Qt::WindowMinimized);
    settle();
    acceptFrame({{"volt", 100}});
    // The frame switches the view but must not bring the window up; the new size is checked only
    // after the restore.
    EXPECT_TRUE(view->windowState() & Qt::WindowMinimized);
    view->setWindowState(Qt::WindowNoState);
    settle();
    EXPECT_EQ(view->size(),
              view->twips().size(kMeterViewWidth - kFrameExtraWidth, kMeterViewHeight - kFrameExtraHeight));
    EXPECT_TRUE(widget("Frame5")->isVisible());
}

}  // namespace
}  // namespace pm48::test
