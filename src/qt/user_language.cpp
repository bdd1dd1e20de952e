// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/user_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pm48::app {

// Loads the program's and Qt's own translations for the user's locale and installs them in the
// application, which owns each translator as its parent. Either installer deletes its translator
// and returns null when loading or installing fails.
QTranslator* installTranslations(QCoreApplication& app, const char* name) {
    auto* translator = new QTranslator(&app);
    // NAME_zh_CN.qm for zh_CN, zh and the user's other preferred languages in turn.
    if (translator->load(QLocale(), QString::fromLatin1(name), QStringLiteral("_"), QStringLiteral(":/i18n")) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

QTranslator* installQtTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

// Where no installed translator has the text, translate() gives back the English, so the result
// depends on the translations being installed first.
std::string translateAbout(const char* english) {
    return QCoreApplication::translate("pm48::about", english).toStdString();
}

}  // namespace pm48::app
