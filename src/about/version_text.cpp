// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/version_text.h"

// Marks the lines for Qt's lupdate without making this file depend on Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace pm48 {

// Builds the version and licence text as plain strings, with nothing but the standard library.
// versionText puts the program's name and PM48_VERSION on the first line and appends licenceText,
// which passes each fixed English line through the caller's translate function. No changing state
// is kept, so the functions may be called in any order.
std::string_view projectVersion() { return PM48_VERSION; }
std::string_view projectAddress() { return PM48_HOMEPAGE; }

std::string licenceText(const std::function<std::string(const char*)>& translate) {
    static const char* const lines[] = {
        QT_TRANSLATE_NOOP("pm48::about", "Copyright (C) 2026 PM-48 companion developers"),
        QT_TRANSLATE_NOOP("pm48::about",
                          "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>."),
        QT_TRANSLATE_NOOP("pm48::about", "This is free software: you are free to change and redistribute it."),
        QT_TRANSLATE_NOOP("pm48::about", "There is NO WARRANTY, to the extent permitted by law."),
    };
    std::string text;
    // An empty std::function tests false, so the default nullptr keeps the English line instead of
    // throwing std::bad_function_call.
    for (const char* line : lines) text += (translate ? translate(line) : std::string(line)) + "\n";
    return text;
}

std::string versionText(std::string_view program, const std::function<std::string(const char*)>& translate) {
    return std::string(program) + " " + PM48_VERSION + "\n" + licenceText(translate);
}

}  // namespace pm48
