// SPDX-License-Identifier: GPL-3.0-or-later
// The window's menu from the keyboard (the Menu key and Shift+F10, in both
// views, wherever the focus is), its closing entries About and Quit, and the
// hint that tells of the menu the first time the meter view shows,
// remembered in the settings once used. Offscreen, in virtual time; the
// entries that features add are their own tests' (recording_test.cpp,
// tests/app/chart).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>

#include "about/version_text.h"
#include "app/menu_hint.h"
#include "app/recording_control.h"
#include "app/window_menu.h"
#include "record/readings.h"
#include "view_fixture.h"

namespace pm48::test {
namespace {

// Drives the window with key presses and clicks and looks at which popup, box or hint comes up.
// Menu sends keys to the focused widget and reads the active popup; Hint puts a MenuHint beside
// the menu and checks its visibility against the flag kept in the settings. Where keys are used
// the window is activated first, since without an active window there is no focus widget. An open
// popup is closed before the next key, because it would take that key itself.
class Menu : public ViewFixture {
protected:
    Menu() {
        menu = std::make_unique<app::WindowMenu>(*view);
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    // A failed ASSERT can leave the menu open, so the popup is closed before the menu it belongs
    // to is destroyed.
    ~Menu() override {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        menu.reset();
    }
    // The key as the user presses it, to the widget with the focus.
    QMenu* press(const QKeySequence& keys) {
        // Without a focus widget the key goes to the window itself. Only the first combination of
        // the sequence is sent, and the result is null when no popup is open or it is not a QMenu.
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        QTest::keyClick(to, static_cast<Qt::Key>(keys[0].key()), keys[0].keyboardModifiers());
        settle();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    std::unique_ptr<app::WindowMenu> menu;
};

TEST_F(Menu, theMenuKeyAndShiftF10OpenItInBothViews) {
    // The start-up view comes first, as the accepted frame switches the window over for the rest
    // of the test.
    for (bool meterView : {false, true}) {
        if (meterView) acceptFrame({{"volt", 100}});
        for (const QKeySequence& keys : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
            SCOPED_TRACE((meterView ? "meter view, " : "start-up view, ") + keys.toString().toStdString());
            QMenu* shown = press(keys);
            ASSERT_EQ(shown, &menu->menu());
            EXPECT_TRUE(view->rect().contains(view->mapFromGlobal(shown->pos()))) << "opens over the window";
            shown->close();
            settle();
        }
    }
    // The key keeps the focus in the meter view: the keys reach the menu through it.
    EXPECT_EQ(QApplication::focusWidget(), key());
    EXPECT_TRUE(writes().empty()) << "no key of the meter was worked";
}

TEST_F(Menu, otherKeysOnTheKeyOpenNoMenu) {
    acceptFrame();
    // F10 is tried without Shift, so the modifier counts and not the key alone.
    for (Qt::Key k : {Qt::Key_F10, Qt::Key_Space}) {
        QTest::keyClick(key(), k);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << k;
    }
}

TEST_F(Menu, aboutAndQuitCloseTheMenu) {
    menu->addEntry("Feature", {}, [] {});
    menu->addSeparator();
    // Added last and yet expected above About and Quit, which stay at the end behind a separator
    // of their own.
    menu->addEntry("Later", {}, [] {});
    QStringList entries;
    for (QAction* a : menu->menu().actions()) entries << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(entries, (QStringList{"Feature", "-", "Later", "-", "About PM-48", "Quit"}));
    EXPECT_EQ(menu->quitAction->shortcut().toString(), "Ctrl+Q");

    menu->aboutAction->trigger();
    settle();
    auto* about = view->findChild<QMessageBox*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal() && about->windowModality() == Qt::ApplicationModal) << "the window goes on";
    const QString text = about->text();
    const QString version = QString::fromUtf8(projectVersion().data(), projectVersion().size());
    EXPECT_TRUE(text.contains(version)) << text.toStdString();
    EXPECT_TRUE(text.contains("GNU GPL version 3 or later")) << text.toStdString();
    const QString address = QString::fromUtf8(projectAddress().data(), projectAddress().size());
    EXPECT_TRUE(address.startsWith("https://")) << address.toStdString();
    EXPECT_TRUE(text.contains("<a href=\"" + address + "\">")) << text.toStdString();
    EXPECT_TRUE(text.contains("<a href=\"https://gnu.org/licenses/gpl.html\">")) << text.toStdString();
    menu->aboutAction->trigger();
    settle();
    EXPECT_EQ(view->findChildren<QMessageBox*>().size(), 1) << "About again brings up the same box";
    about->close();
    settle();

    // The closed box may have left the window inactive, and a shortcut is matched only in an
    // active window.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::keyClick(view.get(), Qt::Key_Q, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(view->isVisible()) << "Quit closes the window, as its close button does";
}

// Keeps the settings in a temporary directory, so each test starts without the flag. dir is
// declared before settings because the file's path comes from it; in the reverse order of
// destruction the settings are then written out before the directory is removed.
class Hint : public ViewFixture {
protected:
    Hint() : settings(dir.filePath("pm48.conf"), QSettings::IniFormat) {
        menu = std::make_unique<app::WindowMenu>(*view);
    }
    // A raw pointer, since the view owns the hint; a test deletes it to stand for the end of a
    // run, and Qt then takes it off the view's children.
    app::MenuHint* makeHint() { return new app::MenuHint(*view, *program, *menu, settings); }  // the view's child

    QTemporaryDir dir;
    QSettings settings;
    std::unique_ptr<app::WindowMenu> menu;
};

TEST_F(Hint, showsWithTheMeterViewOverTheBannerAndIsDismissedForGood) {
    app::MenuHint* hint = makeHint();
    scheduler.advance(2000);
    settle();
    EXPECT_FALSE(hint->isVisible()) << "not in the start-up view";
    acceptFrame({{"volt", 100}});
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains("Right-click")) << hint->text().toStdString();
    // Beside the link picture, clear of the key, the picture and every figure.
    const QRect at = hint->geometry();
    EXPECT_TRUE(view->rect().contains(at));
    for (const char* name : {"Image2", "Image3", "Label8", "Label10", "Label12", "Label14", "Label20", "Label24"})
        EXPECT_FALSE(at.intersects(view->placeOf(name))) << name;
    EXPECT_EQ(QApplication::focusWidget(), key()) << "the key keeps the focus";

    QTest::mouseClick(hint->findChild<QToolButton*>(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(hint->isVisible());
    // Writes the flag to the file, which is then read by its path through a separate QSettings.
    settings.sync();
    EXPECT_TRUE(QSettings(dir.filePath("pm48.conf"), QSettings::IniFormat).value(app::MenuHint::usedKey).toBool());

    // The next run, with the same settings, shows none.
    delete hint;
    app::MenuHint* next = makeHint();
    // The meter view is already up here, so a further reading gives the new hint its occasion to
    // show.
    deliverFrame({{"volt", 101}});
    EXPECT_FALSE(next->isVisible());
}

TEST_F(Hint, goesOnceTheMenuIsOpenedAndComesBackWhenNeverUsed) {
    app::MenuHint* hint = makeHint();
    acceptFrame();
    ASSERT_TRUE(hint->isVisible());
    deliverFrame({{"volt", 5}});
    EXPECT_TRUE(hint->isVisible()) << "stays while the readings go on";
    delete hint;
    EXPECT_FALSE(settings.value(app::MenuHint::usedKey).toBool()) << "neither dismissed nor used";

    hint = makeHint();  // the next run
    deliverFrame({{"volt", 6}});
    ASSERT_TRUE(hint->isVisible()) << "shown again";
    QPoint at = view->placeOf("Label8").center();
    // Sent to the QWindow, so Qt itself finds the widget under the point, as with a real click,
    // and the menu has to open from there.
    QTest::mouseClick(view->windowHandle(), Qt::RightButton, {}, at);
    settle();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu->menu());
    menu->menu().close();
    EXPECT_FALSE(hint->isVisible()) << "the menu was found";
    EXPECT_TRUE(settings.value(app::MenuHint::usedKey).toBool());
}

TEST_F(Hint, givesWayToAnErrorShownInItsPlace) {
    record::ObservedBackend observed{serial};
    record::Readings readings(*program);
    app::RecordingControl recording(*view, *program, observed, readings, *menu, {[] { return 0; }, [] { return 0; }});
    app::MenuHint* hint = makeHint();
    // The directory does not exist, so the start fails and the error line is up before the frame
    // that would bring the hint.
    EXPECT_FALSE(recording.start(QStringLiteral("/nonexistent/pm48.csv"), 0, false));
    acceptFrame();
    EXPECT_TRUE(recording.errorLine().isVisible());
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(settings.value(app::MenuHint::usedKey).toBool()) << "left for a later run";
}

}  // namespace
}  // namespace pm48::test
