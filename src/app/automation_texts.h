// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What pm48's automation says on standard error, in the user's language. Works
// before QApplication exists: the translator is used directly, not installed.
#include <QString>
#include <string>

namespace pm48::app {

std::string notMilliseconds(const char* name, const char* value);
std::string stateFileNotWritten(const QString& path, const QString& reason);

}  // namespace pm48::app
