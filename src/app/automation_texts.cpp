// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/automation_texts.h"

#include <QLocale>
#include <QTranslator>

namespace pm48::app {

namespace {

// Turns two fixed English messages into the user's language and fills in their arguments. Both
// public functions go through translated, which loads one translator at its first call and keeps
// it for later ones.
const char* const kContext = "pm48::Automation";
const char* const notMillisecondsText =
    QT_TRANSLATE_NOOP("pm48::Automation", "pm48: %1 must be a whole number of milliseconds, not '%2'\n");
const char* const stateFileText =
    QT_TRANSLATE_NOOP("pm48::Automation", "pm48: the state file %1 was not written: %2\n");

QString translated(const char* text) {
    static QTranslator translator;
    // Not finding one is normal: English needs no translation.
    static const bool loaded =
        translator.load(QLocale(), QStringLiteral("pm48"), QStringLiteral("_"), QStringLiteral(":/i18n"));
    const QString t = loaded ? translator.translate(kContext, text) : QString();
    // The translator returns an empty string for a text it does not hold, so a missing entry also
    // ends in English.
    return t.isEmpty() ? QString::fromUtf8(text) : t;
}

}  // namespace

std::string notMilliseconds(const char* name, const char* value) {
    // Both places are filled in one pass, so a value that itself contains "%1" is printed as it
    // stands.
    return translated(notMillisecondsText).arg(QString::fromLatin1(name), QString::fromLocal8Bit(value)).toStdString();
}

std::string stateFileNotWritten(const QString& path, const QString& reason) {
    return translated(stateFileText).arg(path, reason).toStdString();
}

}  // namespace pm48::app
