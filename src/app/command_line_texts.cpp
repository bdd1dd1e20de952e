// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line_texts.h"

#include <QLocale>
#include <QString>

#include "about/version_text.h"

namespace pm48::app {

namespace {

// The macro only marks the text for translation and leaves the English in place; translated()
// looks it up later, under this same context.
const char* const usageIntro =
    QT_TRANSLATE_NOOP("pm48::CommandLine",
                      "Usage: pm48 [[--chart] FILE] [QT-OPTION]...\n"
                      "Shows the KAVRO PM-48 DC parameter meter in one window: finds the serial\n"
                      "port the meter is on, mirrors its display and works its key.\n");
const char* const usageOutro = QT_TRANSLATE_NOOP("pm48::CommandLine",
                                                 "Qt's standard options, such as -platform NAME, -style NAME and\n"
                                                 "-display HOST:N, are taken as every Qt program takes them.\n"
                                                 "PM48_PORTS=PATH[:PATH]... makes these devices COM1, COM2 and so on.\n"
                                                 "Exit status 2: a wrong command line. See pm48(1).\n");
// A translation has to keep the %1, which wrong() fills in after the lookup.
const char* const unknownText = QT_TRANSLATE_NOOP("pm48::CommandLine", "pm48: unknown argument '%1'\n");
const char* const missingText = QT_TRANSLATE_NOOP("pm48::CommandLine", "pm48: %1 needs a value\n");
const char* const secondFileText = QT_TRANSLATE_NOOP("pm48::CommandLine", "pm48: one recording at a time\n");

}  // namespace

CommandLineTexts::CommandLineTexts() {
    // Not finding one is normal: English needs no translation.
    (void)translator_.load(QLocale(), QStringLiteral("pm48"), QStringLiteral("_"), QStringLiteral(":/i18n"));
}

std::string CommandLineTexts::translated(const char* context, const char* text) const {
    const QString translated = translator_.translate(context, text);
    // An empty result means that no translation was found, or that no file was loaded, and the
    // English text is used.
    return translated.isEmpty() ? std::string(text) : translated.toStdString();
}

std::string CommandLineTexts::usage() const {
    auto text = [this](const char* english) { return translated("pm48::CommandLine", english); };
    // Needed only to build the option table, whose callbacks hold a reference to it, so it has to
    // outlive the table. No arguments are parsed into it here.
    CommandLine unused;
    // text goes along as well, so that the options' help lines are translated like the intro and
    // outro.
    return options::usageText({text(usageIntro), text(usageOutro), 17}, commandLineOptions(unused), text);
}

std::string CommandLineTexts::version() const {
    return versionText("pm48", [this](const char* line) { return translated("pm48::about", line); });
}

std::string CommandLineTexts::wrong(const CommandLine& cmd) const {
    // Comes first because this message has no %1 to fill.
    if (cmd.secondFile) return translated("pm48::CommandLine", secondFileText) + usage();
    // The argument goes in after translation, as the lookup needs the unfilled English text. With
    // "--chart" and missingValue set, this gives "pm48: --chart needs a value", followed by the
    // usage.
    const QString reason =
        QString::fromStdString(translated("pm48::CommandLine", cmd.missingValue ? missingText : unknownText))
            .arg(QString::fromStdString(cmd.wrongArgument));
    return reason.toStdString() + usage();
}

}  // namespace pm48::app
