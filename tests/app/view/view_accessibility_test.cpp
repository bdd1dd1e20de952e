// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader user gets, read back through QAccessible off screen:
// the window lists only what can be seen in it (the prompts, then the meter
// panel), nothing of the controls that lie outside it; the panel is one
// element a reading in the reading's words, which a blink never changes, and
// a change of those words is told at most once a second; the key is a button
// that the keyboard reaches and a press action works.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <map>
#include <set>

#include "view_fixture.h"

namespace pm48::test {
namespace {

using Accessibility = ViewFixture;

// Only records a failure when Qt has no interface for the object and still returns the null, since
// a fatal gtest assertion needs a function returning void. A caller therefore asserts on the
// result before it dereferences it.
QAccessibleInterface* accessible(QObject* o) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
    EXPECT_NE(a, nullptr);
    return a;
}

// Holds copied values rather than the interface itself, so a list taken in one view can still be
// compared after the window has changed.
struct Element {
    QAccessible::Role role;
    std::string name;
    bool invisible;
    QStringList actions;
};

// Every element of the tree below the window, depth first.
std::vector<Element> treeOf(QAccessibleInterface* root) {
    // The root itself is not in the list, only what lies below it. A null child is reported and
    // skipped, so one gap does not hide the elements after it.
    std::vector<Element> out;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* c = root->child(i);
        if (!c) {
            ADD_FAILURE() << "child " << i << " of " << root->text(QAccessible::Name).toStdString() << " is missing";
            continue;
        }
        // The links must agree both ways: the child names this root as its parent, and the root
        // finds the child at the index it was fetched from. A reader that walks up or sideways
        // depends on these.
        EXPECT_EQ(c->parent(), root) << c->text(QAccessible::Name).toStdString();
        EXPECT_EQ(root->indexOfChild(c), i);
        // An element without an action interface gets an empty list, which is how the window test
        // tells readings from what can be worked.
        QStringList actions = c->actionInterface() ? c->actionInterface()->actionNames() : QStringList();
        out.push_back({c->role(), c->text(QAccessible::Name).toStdString(), c->state().invisible != 0, actions});
        // The element is pushed before its descendants, so the list keeps reading order and can be
        // compared name by name.
        for (const Element& e : treeOf(c)) out.push_back(e);
    }
    return out;
}

std::vector<std::string> namesIn(const std::vector<Element>& tree) {
    std::vector<std::string> out;
    for (const Element& e : tree) out.push_back(e.name);
    return out;
}

// Every caption and text of the controls that lie outside the window.
std::set<std::string> textsOutside(const Form1& form) {
    // Fixed captions are spelled out; the combo texts and two frame captions are read from the
    // form, so the set follows whatever the program loaded into them.
    return {"5关闭串口",
            "4打开串口",
            "6自动选择端口",
            "打开串口",
            "发 送",
            "异或校验",
            "重新计数",
            "清接收区",
            "清发送区",
            "自动发送",
            "Hex发送",
            "Hex接收",
            "3 闪和下划线恢复",
            "Command2",
            "Command1",
            "串口设置",
            "辅助设置",
            form.cboBaudRate.text(),
            form.cboComPort.text(),
            form.Frame4.caption(),
            form.Frame3.caption(),
            "校验：",
            "停止位：",
            "数据位：",
            "波特率：",
            "端口："};
}

TEST_F(Accessibility, theWindowListsOnlyWhatCanBeSeenInIt) {
    QAccessibleInterface* window = accessible(view.get());
    ASSERT_NE(window, nullptr);
    const std::set<std::string> outside = textsOutside(program->form);
    {
        SCOPED_TRACE("start-up view");
        const std::vector<Element> tree = treeOf(window);
        // No virtual time has passed yet, so the port search has not had its first tick. The
        // comparison is exact: an extra, missing or reordered element fails it.
        EXPECT_EQ(namesIn(tree),
                  (std::vector<std::string>{"port being tried", "请连接好串口", "Please connect the serial port!"}));
        for (const Element& e : tree) EXPECT_EQ(e.role, QAccessible::StaticText) << e.name;
    }
    acceptFrame({{"volt", 1199}, {"voltPoint", 2}});
    SCOPED_TRACE("meter view");
    // Asserted, not expected, because the next line dereferences the first child.
    ASSERT_EQ(window->childCount(), 1) << "the panel covers the prompts";
    EXPECT_EQ(window->child(0)->object(), panel());
    const std::vector<Element> tree = treeOf(window);
    // The name check and the count work together: the first rejects any other element with
    // actions, the second fails if the key offers none or appears twice.
    int actionable = 0;
    for (const Element& e : tree) {
        EXPECT_FALSE(outside.count(e.name)) << e.name << " lies outside the window";
        EXPECT_FALSE(e.invisible) << e.name;
        if (!e.actions.isEmpty()) {
            ++actionable;
            EXPECT_EQ(e.name, "Meter key");
        }
    }
    EXPECT_EQ(actionable, 1) << "only the key can be worked";
}

TEST_F(Accessibility, thePanelReadsOneElementAReadingInItsWords) {
    // A point value counts the digits before the decimal point after zero padding. 1199 with point
    // 2 reads 11.99; 60 padded to 0060 with point 1 reads 0.060; 9296 padded to 09296 with point 2
    // reads 09.296. The clock's 155 is 2 times 60 plus 35, read as 02:35.
    const protocol::FieldValues frame = {
        {"volt", 1199},   {"voltPoint", 2}, {"amp", 9319},      {"ampPoint", 3},    {"ampPrefix", 0},  {"watt", 3389},
        {"wattPoint", 2}, {"fourth", 60},   {"fourthPoint", 1}, {"fourthBlink", 0}, {"temp", 252},     {"ah", 9296},
        {"ahPoint", 2},   {"wh", 29412},    {"whPoint", 3},     {"time", 155},      {"colonBlink", 1}, {"onOff", 1},
        {"mode", 0},      {"set1", 120},    {"set2", 30},       {"select", 6}};
    acceptFrame(frame);
    const std::vector<std::string> want = {"Voltage, 11.99 V",        "Current, 931.9 mA",    "Power, 33.89 W",
                                           "Fourth figure, 0.060 Ah", "Temperature, 25.2 °C", "Ampere-hours, 09.296 Ah",
                                           "Watt-hours, 294.12 Wh",   "Clock, 02:35",         "Output, on",
                                           "Mode, constant voltage",  "First setting, 12.0",  "Second setting, 03.0",
                                           "Link, data arriving",     "DC Parameter Meter",   "Meter key"};
    QAccessibleInterface* face = accessible(panel());
    ASSERT_NE(face, nullptr);
    // The point, the colon and the first setting blink; what is read does not.
    for (int phase = 0; phase < 6; ++phase) {
        SCOPED_TRACE(testing::Message() << "at " << scheduler.now() << " ms");
        EXPECT_EQ(namesIn(treeOf(face)), want);
        // Stops one short of the end because the last child is the key, which is a button and not
        // static text.
        for (int i = 0; i + 1 < face->childCount(); ++i) {
            QAccessibleInterface* r = face->child(i);
            EXPECT_EQ(r->role(), QAccessible::StaticText);
            // Accessible rectangles are in screen coordinates, so the panel's own rectangle is
            // moved there before the two are compared.
            EXPECT_TRUE(panel()->rect().translated(panel()->mapToGlobal(QPoint(0, 0))).contains(r->rect()))
                << r->text(QAccessible::Name).toStdString();
        }
        // The waits grow from 100 ms by 150 ms each time, so the checks fall at 0, 100, 350, 750,
        // 1300 and 2000 ms and do not keep step with one blink period. The frame is sent again
        // after each wait so that silence does not build up and change the link's words.
        scheduler.advance(100 + 150 * phase);
        deliverFrame(frame);
    }
    // The power figure stays at 3389 and only its prefix changes, so 33.89 W must become 33.89 kW.
    // The current changes figure, point and prefix together: 2995 with point 1 reads 2.995 A.
    auto other = frame;
    other["ampPrefix"] = 1;
    other["amp"] = 2995;
    other["ampPoint"] = 1;
    other["wattPrefix"] = 1;
    other["onOff"] = 0;
    other["mode"] = 1;
    deliverFrame(other);
    const std::vector<std::string> now = namesIn(treeOf(face));
    EXPECT_EQ(now[1], "Current, 2.995 A");
    EXPECT_EQ(now[2], "Power, 33.89 kW");
    EXPECT_EQ(now[8], "Output, off");
    EXPECT_EQ(now[9], "Mode, constant current");
}

TEST_F(Accessibility, aChangeOfWordsIsToldAtMostOnceASecond) {
    // Each entry pairs the virtual time of a notice with the index of the reading it was for.
    std::vector<std::pair<std::int64_t, int>> told;
    panel()->setReadingTold([&](int reading) { told.emplace_back(scheduler.now(), reading); });
    protocol::FieldValues frame = {{"volt", 1000}, {"voltPoint", 2}, {"time", 10}, {"colonBlink", 1}};
    acceptFrame(frame);
    told.clear();  // the first frame's words
    // 36 frames a second for three seconds, the voltage new in each.
    for (int i = 1; i <= 108; ++i) {
        // 108 steps of 28 ms make 3024 ms. The voltage runs from 1001 to 1108, so its words are
        // new in each frame and an unlimited panel would tell 108 changes.
        scheduler.advance(28);
        frame["volt"] = 1000 + i;
        deliverFrame(frame);
    }
    // Gives a change held back by the limit a full second to be told, without a new frame to
    // prompt it.
    scheduler.advance(1000);
    settle();
    std::map<int, std::vector<std::int64_t>> byReading;
    for (auto [t, r] : told) byReading[r].push_back(t);
    // The colon blinks throughout, so a notice caused by a blink would add a second reading here.
    ASSERT_EQ(byReading.size(), 1u) << "only the voltage changed its words";
    const std::vector<std::int64_t>& times = byReading.begin()->second;
    // The lower bound catches a limiter that keeps postponing while changes go on coming; the
    // upper bound and the gaps below catch one that tells too often.
    EXPECT_GE(times.size(), 3u);
    EXPECT_LE(times.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 1000);
    // The last words told are the last ones shown.
    EXPECT_EQ(panel()->readings()[0].text.toStdString(), "Voltage, 11.08 V");
    // The last frame arrived 1000 ms before now, so the final notice may come at most one 28 ms
    // step before that frame.
    EXPECT_GE(times.back(), scheduler.now() - 1000 - 28);
}

TEST_F(Accessibility, promptsGoByTheirCaption) {
    // Label39 is the widget's name in the program; a reader must hear the caption instead.
    QAccessibleInterface* a = accessible(widget("Label39"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Please connect the serial port!"));
}

TEST_F(Accessibility, keyIsAButtonThatTheKeyboardReachesAndAPressActionClicks) {
    // A frame brings up the meter view, where the key is shown and is expected to hold the focus
    // already.
    acceptFrame({{"volt", 100}});
    QAccessibleInterface* a = accessible(key());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Meter key"));
    EXPECT_TRUE(a->state().focusable);
    EXPECT_TRUE(a->state().focused);
    // Tab and Shift+Tab never lose the focus in controls out of sight.
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
        // With no focus widget the key goes to the window, so a lost focus shows up as a failed
        // comparison and not as a null target.
        QTest::keyClick(view->focusWidget() ? view->focusWidget() : view.get(), k);
        EXPECT_EQ(view->focusWidget(), key()) << QKeySequence(k).toString().toStdString();
    }
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    std::int64_t t0 = scheduler.now();
    // The action must take the same path as a mouse click: one command, written 200 ms later.
    actions->doAction(QAccessibleActionInterface::pressAction());
    scheduler.advance(1000);
    // Counts the writes of the whole test, so it also shows that tabbing around sent nothing, and
    // it guards the index below.
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0], (std::pair<std::int64_t, std::string>{t0 + 200, "7E5F02"}));
}

}  // namespace
}  // namespace pm48::test
