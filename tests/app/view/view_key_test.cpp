// SPDX-License-Identifier: GPL-3.0-or-later
// The key Image2 under Qt's real mouse and keyboard delivery: the events the
// core receives, in order, for clicks and double clicks with any button, the
// commands written for them in virtual time, the picture moving while held,
// and Space or Enter. The gesture rules themselves are the core's.
#include <QTest>
#include <QWindow>

#include "view_fixture.h"

namespace pm48::test {
namespace {

using Writes = std::vector<std::pair<std::int64_t, std::string>>;

// Wraps the key's four handlers so that a test sees both the order of events and the commands that
// result from them.
class Key : public ViewFixture {
protected:
    void SetUp() override {
        // Comes before the handlers are wrapped, so bringing up the meter view leaves nothing in
        // the event list.
        acceptFrame({{"volt", 100}});
        Image& k = program->form.Image2;
        record(k.onMouseDown, "down");
        record(k.onMouseUp, "up");
        record(k.onClick, "click");
        record(k.onDblClick, "dblclick");
        t0 = scheduler.now();
    }
    void record(std::function<void()>& handler, const char* name) {
        // The old handler is copied into the lambda before being replaced, so the program still
        // reacts. The name is logged first, which keeps the order right if one handler sets off
        // another. The old handler must not be empty, as calling an empty std::function throws.
        handler = [this, name, inner = handler] {
            events.push_back(name);
            inner();
        };
    }
    QWindow* window() const { return view->windowHandle(); }
    QPoint onKey() const { return key()->mapTo(view.get(), key()->rect().center()); }
    // Writes since the gesture began, their times counted from then.
    Writes sent() const {
        // Earlier writes are included with times counted back from t0, so callers skip them by the
        // count they took before the gesture.
        Writes out;
        for (auto [t, hex] : writes()) out.emplace_back(t - t0, hex);
        return out;
    }
    QPoint keyAt(int dx, int dy) const {
        // The offsets are in twips, like the rest position, and are converted to pixels together
        // with it.
        return view->twips().point(program->form.state.keyRestLeft + dx, program->form.state.keyRestTop + dy);
    }

    std::vector<std::string> events;
    std::int64_t t0 = 0;
};

const char* buttonName(Qt::MouseButton b) {
    return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
}

TEST_F(Key, mouseGesturesArriveInOrderAndSendTheirCommand) {
    // In a double click the second press arrives as dblclick, not as another down. Its command
    // goes out at 0 ms and the single click's, due at 200 ms, must not follow.
    struct Case {
        bool doubleClick;
        std::vector<std::string> events;
        Writes writes;
    } cases[] = {
        {false, {"down", "up", "click"}, {{200, "7E5F02"}}},
        {true, {"down", "up", "click", "dblclick", "up"}, {{0, "7E5F03"}}},
    };
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(buttonName(button)) + (c.doubleClick ? " double click" : " click"));
            // Each gesture on a fresh second, so one does not run into the last.
            scheduler.advance(5000);
            std::size_t before = serial.writes().size();
            events.clear();
            t0 = scheduler.now();
            if (c.doubleClick)
                QTest::mouseDClick(window(), button, {}, onKey());
            else
                QTest::mouseClick(window(), button, {}, onKey());
            // Runs well past the 200 ms delay, so a late or second command would show.
            scheduler.advance(1000);
            EXPECT_EQ(events, c.events);
            Writes got = sent();
            EXPECT_EQ(Writes(got.begin() + static_cast<std::ptrdiff_t>(before), got.end()), c.writes);
        }
}

TEST_F(Key, pictureMovesWhileHeldAndALongPressSendsOnce) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(buttonName(button));
        scheduler.advance(5000);
        t0 = scheduler.now();
        std::size_t before = serial.writes().size();
        EXPECT_EQ(key()->pos(), keyAt(0, 0));
        QTest::mousePress(window(), button, {}, onKey());
        // Held, the picture sits 20 twips right of and below its rest position.
        EXPECT_EQ(key()->pos(), keyAt(20, 20));
        // The command goes out 2000 ms into the hold. Holding on to 5000 ms shows that it does not
        // repeat, and the release must add no click command.
        scheduler.advance(5000);
        EXPECT_EQ(key()->pos(), keyAt(20, 20));
        QTest::mouseRelease(window(), button, {}, onKey());
        EXPECT_EQ(key()->pos(), keyAt(0, 0));
        scheduler.advance(1000);
        Writes got = sent();
        EXPECT_EQ(Writes(got.begin() + static_cast<std::ptrdiff_t>(before), got.end()), (Writes{{2000, "7E5F04"}}));
    }
}

TEST_F(Key, hasTheFocusAndSpaceOrEnterClicksIt) {
    EXPECT_EQ(view->focusWidget(), key());
    // Enter on the keypad carries a modifier of its own and must still click, while Control with
    // Space must not.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool clicks;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, true},       {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},   {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Space, Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        scheduler.advance(5000);
        t0 = scheduler.now();
        std::size_t before = serial.writes().size();
        events.clear();
        QTest::keyClick(key(), c.key, c.modifiers);
        scheduler.advance(1000);
        Writes got = sent();
        // Stays empty for keys that do not click, so those cases demand no write and no event at
        // all.
        Writes want;
        if (c.clicks) want = {{200, "7E5F02"}};
        EXPECT_EQ(Writes(got.begin() + static_cast<std::ptrdiff_t>(before), got.end()), want);
        std::vector<std::string> wantEvents;
        if (c.clicks) wantEvents = {"down", "up", "click"};
        EXPECT_EQ(events, wantEvents);
    }
}

TEST_F(Key, pressAndReleaseOffTheKeyIsNoClick) {
    // One key width from the centre lies half a width beyond the right edge.
    QPoint off = onKey() + QPoint(key()->width(), 0);
    QTest::mousePress(window(), Qt::LeftButton, {}, onKey());
    QTest::mouseMove(window(), off);
    // The key still gets the release, because Qt sends mouse events to the pressed widget until
    // the button is up; only the click is withheld.
    QTest::mouseRelease(window(), Qt::LeftButton, {}, off);
    scheduler.advance(1000);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace pm48::test
