// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language for Qt's own texts: the buttons and file dialogs that
// Qt draws follow a Chinese locale once its translation is installed, and
// stay English in an English one. The program's own texts are tested with
// the window (tests/app).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "qt/user_language.h"

namespace {

TEST(QtTranslations, followTheLocale) {
    int argc = 1;
    char name[] = "pm48_user_language_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    struct Case {
        QLocale locale;
        bool found;
        const char* cancel;
    } const cases[] = {
        {QLocale(QLocale::Chinese, QLocale::China), true, "取消"},
        {QLocale(QLocale::English, QLocale::UnitedStates), false, "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        QTranslator* qt = pm48::app::installQtTranslations(app);
        EXPECT_EQ(qt != nullptr, c.found) << "Qt's translations are a dependency (Debian: qt6-translations-l10n)";
        // The text of the Cancel button in every Qt dialog.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), c.cancel);
        if (qt) QCoreApplication::removeTranslator(qt);
        delete qt;
    }
    QLocale::setDefault(QLocale::c());
}

}  // namespace
