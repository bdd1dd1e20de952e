// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What pm48 prints for --help, --version and a wrong command line, in the
// user's language. Works before QApplication exists: the translator is used
// directly, not installed.
#include <QTranslator>
#include <string>

#include "app/command_line.h"

namespace pm48::app {

class CommandLineTexts {
public:
    CommandLineTexts();  // loads the translation for the user's locale, if there is one

    std::string usage() const;
    std::string version() const;
    std::string wrong(const CommandLine& cmd) const;  // the reason, then the usage

private:
    std::string translated(const char* context, const char* text) const;
    QTranslator translator_;
};

}  // namespace pm48::app
