// What assistive tools read: each readout's name and its caption as its value,
// read back through QAccessible, and the key as a button that a press action
// works.
#include <QAccessible>
#include <QAccessibleActionInterface>

#include "view_fixture.h"

namespace pm48::test {
namespace {

using Accessibility = ViewFixture;

// A function that returns a value cannot use ASSERT, so a missing interface is recorded as a
// failure and null is still returned. Callers must check for null before using the result.
QAccessibleInterface* accessible(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a;
}

TEST_F(Accessibility, readoutsSayWhatTheyShowAndCarryTheirCaption) {
    acceptFrame({{"volt", 1245}, {"voltPoint", 2}, {"temp", 252}, {"set1", 125}, {"set2", 1234}});
    // Pairs a control on the form with the fixed name it must announce. A control that is renamed
    // on the form must be renamed here too, since both the widget and the form's control are
    // looked up by this string.
    const std::pair<const char*, const char*> names[] = {
        {"Label8", "voltage"},
        {"Label10", "current"},
        {"Label12", "power"},
        {"Label14", "fourth figure"},
        {"Label17", "temperature"},
        {"Label18", "ampere-hours"},
        {"Label19", "watt-hours"},
        {"Label20", "clock, hours"},
        {"Label27", "clock, colon"},
        {"Label28", "clock, minutes"},
        {"Label21", "on/off"},
        {"Label22", "mode"},
        {"Label32", "first setting, digit 1"},
        {"Label23", "first setting, digit 2"},
        {"Label29", "first setting, digit 3"},
        {"Label30", "first setting, point"},
        {"Label31", "first setting, digit 4"},
        {"Label24", "second setting, digit 1"},
        {"Label33", "second setting, digit 2"},
        {"Label34", "second setting, digit 3"},
        {"Label35", "second setting, point"},
        {"Label36", "second setting, digit 4"},
        {"Label25", "current prefix"},
        {"Label26", "power prefix"},
        {"Label7", "voltage unit"},
        {"Label11", "current unit"},
        {"Label13", "power unit"},
        {"Label15", "fourth figure unit, first letter"},
        {"Label16", "fourth figure unit, second letter"},
    };
    for (auto [control, name] : names) {
        SCOPED_TRACE(control);
        QAccessibleInterface* a = accessible(widget(control));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::StaticText);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name));
        // The cast is unchecked, so each name in the table must belong to a Label. Comparing with
        // the form's own caption keeps this test free of how a reading is formatted.
        const auto* core = static_cast<const Label*>(program->form.find(control));
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), core->caption());
    }
}

TEST_F(Accessibility, valueFollowsTheCaption) {
    acceptFrame({{"volt", 1245}, {"voltPoint", 2}});
    QAccessibleInterface* a = accessible(widget("Label8"));
    ASSERT_NE(a, nullptr);
    QString before = a->text(QAccessible::Value);
    // The port is already open and the meter view shown, so the frame is delivered directly. The
    // interface obtained earlier is used again, which requires it to read the value afresh on each
    // call.
    deliverFrame({{"volt", 1246}, {"voltPoint", 2}});
    // Rules out a caption that never moved, for which the comparison below would pass without
    // proving anything.
    EXPECT_NE(a->text(QAccessible::Value), before);
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), program->form.Label8.caption());
}

TEST_F(Accessibility, promptsGoByTheirCaption) {
    QAccessibleInterface* a = accessible(widget("Label39"));
    ASSERT_NE(a, nullptr);
    // A prompt has its caption as its name, unlike a readout, whose name is fixed and whose
    // caption is the value.
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Please connect the serial port!"));
}

TEST_F(Accessibility, keyIsAButtonWhosePressActionClicks) {
    acceptFrame({{"volt", 100}});
    QAccessibleInterface* a = accessible(key());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Meter key"));
    EXPECT_TRUE(a->state().focusable);
    QAccessibleActionInterface* actions = a->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Time is virtual, so the write can be pinned to an exact moment: one command, 200 ms after
    // the action. Advancing 1000 ms leaves room for a second, unwanted write to show up.
    std::int64_t t0 = scheduler.now();
    actions->doAction(QAccessibleActionInterface::pressAction());
    scheduler.advance(1000);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0], (std::pair<std::int64_t, std::string>{t0 + 200, "7E5F02"}));
}

}  // namespace
}  // namespace pm48::test
