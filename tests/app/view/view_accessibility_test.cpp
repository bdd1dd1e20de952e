// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader user gets, read back through QAccessible: every label
// the user sees has a name of its own and the caption the window shows, hidden
// ones are not read, and the key is a button that the keyboard reaches and a
// press action works.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <map>

#include "view_fixture.h"

namespace pm48::test {
namespace {

using Accessibility = ViewFixture;

QAccessibleInterface* accessible(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a;
}

// The labels a sighted user sees in the window as it stands: shown, inside the
// window, and not covered by what lies in front of them.
std::vector<app::LabelWidget*> seenLabels(QWidget* window) {
    std::vector<app::LabelWidget*> seen;
    for (auto* l : window->findChildren<app::LabelWidget*>()) {
        if (!l->isVisible()) continue;
        bool inFront = false;
        for (int y = 1; y < 8 && !inFront; ++y)
            for (int x = 1; x < 8 && !inFront; ++x) {
                QPoint at = l->mapTo(window, QPoint(l->width() * x / 8, l->height() * y / 8));
                inFront = window->childAt(at) == l;
            }
        if (inFront) seen.push_back(l);
    }
    return seen;
}

struct ReadOut {
    std::string name, value;
};

// What a screen reader gives for each label the user sees, checked as it goes:
// a name of its own, and the caption the window shows as its value.
std::map<std::string, ReadOut> readEverySeenLabel(QWidget* window, const Form1& form, std::size_t atLeast) {
    std::map<std::string, ReadOut> out;
    std::vector<app::LabelWidget*> seen = seenLabels(window);
    EXPECT_GE(seen.size(), atLeast);
    std::map<std::string, std::string> names;
    for (app::LabelWidget* l : seen) {
        std::string control = l->objectName().toStdString();
        SCOPED_TRACE(control);
        QAccessibleInterface* a = accessible(l);
        if (!a) continue;
        EXPECT_EQ(a->role(), QAccessible::StaticText);
        EXPECT_FALSE(a->state().invisible);
        ReadOut r{a->text(QAccessible::Name).toStdString(), a->text(QAccessible::Value).toStdString()};
        EXPECT_FALSE(QString::fromStdString(r.name).trimmed().isEmpty());
        auto [other, unique] = names.emplace(r.name, control);
        EXPECT_TRUE(unique) << r.name << " also names " << other->second;
        const auto* core = static_cast<const Label*>(form.find(control));
        EXPECT_NE(core, nullptr);
        if (core) {
            EXPECT_EQ(r.value, core->caption());
        }
        out[control] = r;
    }
    return out;
}

TEST_F(Accessibility, everyLabelTheUserSeesHasANameOfItsOwnAndItsCaption) {
    {
        SCOPED_TRACE("start-up view");
        readEverySeenLabel(view.get(), program->form, 3);
    }
    acceptFrame({{"volt", 1245}, {"voltPoint", 2}, {"amp", 5000}, {"ampPoint", 3}, {"watt", 1500}, {"wattPoint", 1},
                 {"fourth", 761}, {"fourthPoint", 3}, {"temp", 252}, {"ahPoint", 3}, {"whPoint", 2},
                 {"ah", 9296}, {"wh", 29412}, {"time", 83}, {"onOff", 1}, {"mode", 1}, {"set1", 125}, {"set2", 1234}});
    std::map<std::string, ReadOut> first, second;
    {
        SCOPED_TRACE("meter view");
        first = readEverySeenLabel(view.get(), program->form, 28);
    }
    deliverFrame({{"volt", 3310}, {"voltPoint", 3}, {"amp", 1234}, {"ampPoint", 3}, {"watt", 4321}, {"wattPoint", 1},
                  {"fourth", 8765}, {"fourthPoint", 3}, {"temp", 371}, {"ahPoint", 3}, {"whPoint", 2},
                  {"ah", 123}, {"wh", 456}, {"time", 1234}, {"onOff", 0}, {"mode", 2}, {"set1", 9876}, {"set2", 5678}});
    {
        SCOPED_TRACE("next frame");
        second = readEverySeenLabel(view.get(), program->form, 28);
    }
    // A readout says what it shows, whatever figure it holds: a name that stays
    // when the figure changes, and is not the figure itself.
    int readouts = 0;
    for (const auto& [control, before] : first) {
        auto after = second.find(control);
        if (after == second.end() || after->second.value == before.value) continue;
        ++readouts;
        EXPECT_EQ(after->second.name, before.name) << control;
        EXPECT_NE(before.name, before.value) << control;
        EXPECT_NE(after->second.name, after->second.value) << control;
    }
    EXPECT_GE(readouts, 18);
}

TEST_F(Accessibility, hiddenLabelsAreNotReadOut) {
    acceptFrame({{"volt", 100}, {"wattPrefix", 0}});
    int hidden = 0;
    for (auto* l : view->findChildren<app::LabelWidget*>()) {
        const auto* core = static_cast<const Label*>(program->form.find(l->objectName().toStdString()));
        ASSERT_NE(core, nullptr);
        if (core->visible()) continue;
        ++hidden;
        QAccessibleInterface* a = accessible(l);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->state().invisible) << core->name();
    }
    EXPECT_GE(hidden, 2);  // the power prefix and the access line at least
}

TEST_F(Accessibility, valueFollowsTheCaption) {
    acceptFrame({{"volt", 1245}, {"voltPoint", 2}});
    QAccessibleInterface* a = accessible(widget("Label8"));
    ASSERT_NE(a, nullptr);
    QString before = a->text(QAccessible::Value);
    deliverFrame({{"volt", 1246}, {"voltPoint", 2}});
    EXPECT_NE(a->text(QAccessible::Value), before);
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), program->form.Label8.caption());
}

TEST_F(Accessibility, promptsGoByTheirCaption) {
    QAccessibleInterface* a = accessible(widget("Label39"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Please connect the serial port!"));
}

TEST_F(Accessibility, keyIsAButtonThatTheKeyboardReachesAndAPressActionClicks) {
    acceptFrame({{"volt", 100}});
    QAccessibleInterface* a = accessible(key());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty());
    EXPECT_TRUE(a->state().focusable);
    EXPECT_TRUE(a->state().focused);
    // Tab and Shift+Tab never lose the focus in controls out of sight.
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
        QTest::keyClick(view->focusWidget() ? view->focusWidget() : view.get(), k);
        EXPECT_EQ(view->focusWidget(), key()) << QKeySequence(k).toString().toStdString();
    }
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    std::int64_t t0 = scheduler.now();
    actions->doAction(QAccessibleActionInterface::pressAction());
    scheduler.advance(1000);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0], (std::pair<std::int64_t, std::string>{t0 + 200, "7E5F02"}));
}

}  // namespace
}  // namespace pm48::test
