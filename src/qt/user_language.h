// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's language for the texts this program adds to the meter's own:
// English in the source, Simplified Chinese from the translations built in.
// Qt Core only, so pm48-log shares it with the window.
#include <string>

class QCoreApplication;
class QTranslator;

namespace pm48::app {

// Installs the program's translation for the user's locale (QLocale's
// default), NAME_zh_CN.qm among the resources, if there is one; nullptr when
// the texts stay English.
QTranslator* installTranslations(QCoreApplication& app, const char* name);
// Installs Qt's own translation of its texts (the file dialog, the buttons
// Cancel and Close) for the user's locale, from where Qt keeps its
// translations (qtbase_zh_CN.qm; Debian's qt6-translations-l10n); nullptr
// when there is none. Before the program's own, which come first.
QTranslator* installQtTranslations(QCoreApplication& app);
// The --version text's lines, in the user's language.
std::string translateAbout(const char* english);

}  // namespace pm48::app
